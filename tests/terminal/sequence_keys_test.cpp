#include "terminal/sequence_keys.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sprintova::terminal {
namespace {

namespace scan = console::scan;
using scan::FunctionKey;
using scan::Modifier;
const auto Extended = console::ExtendedKey;

// F1..F12 as xterm and the vt220 number them in CSI n ~: two runs with gaps
// at 16 and 22, where the vt220 had keys the PC does not. Each number with
// each modifier, and F1..F4 also as SS3 P..S and CSI 1;m P..S.
TEST(SequenceKeys, FunctionKeysByNumberAndByLetter) {
  const int numbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  const std::pair<std::string, Modifier> modifiers[] = {
      {"", Modifier::None}, {";2", Modifier::Shift}, {";5", Modifier::Ctrl}, {";3", Modifier::Alt}};
  for (int key = 1; key <= 12; ++key) {
    for (const auto& [parameter, modifier] : modifiers) {
      const std::string parameters = std::to_string(numbers[key - 1]) + parameter;
      EXPECT_EQ(SequenceKey('[', parameters, '~'), Extended(FunctionKey(key, modifier)))
          << "CSI " << parameters << " ~";
      if (key > 4) continue;
      const char letter = static_cast<char>('P' + key - 1);
      if (modifier == Modifier::None)
        EXPECT_EQ(SequenceKey('O', "", letter), Extended(FunctionKey(key))) << "SS3 " << letter;
      else
        EXPECT_EQ(SequenceKey('[', "1" + parameter, letter), Extended(FunctionKey(key, modifier)))
            << "CSI 1" << parameter << " " << letter;
    }
  }
  for (int gap : {9, 10, 16, 22, 25})
    EXPECT_FALSE(SequenceKey('[', std::to_string(gap), '~').has_value()) << gap;
}

}  // namespace
}  // namespace sprintova::terminal
