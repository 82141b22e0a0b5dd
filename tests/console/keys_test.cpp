/*
 * Holds the named scan codes to literal numbers and checks the two-byte text that ExtendedKey
 * builds from them. The other console tests use these names and ExtendedKey to write their key
 * scripts, so a wrong code here could pass unnoticed there.
 */
#include "console/keys.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sprintova::console {
namespace {

using namespace std::string_literals;

// The names stand for the PC keyboard's own scan codes; a slip here would
// move a key everywhere at once, so the codes are written out as the
// keyboard reports them.
TEST(Keys, NamedScanCodesAreThePcKeyboards) {
  // The computed codes are sampled where their runs begin, end or jump. Shifted function keys run
  // from 84 to 93 for F1 to F10, but F11 continues at 135. AltDigit(0) is 129, after the 9, and
  // kAltLetter is indexed by alphabet yet follows the keyboard rows: q is 16, a is 30, z is 44.
  const std::pair<std::uint8_t, int> cases[] = {
      {scan::kF1, 59},
      {scan::kF10, 68},
      {scan::kF11, 133},
      {scan::kF12, 134},
      {scan::kHome, 71},
      {scan::kUp, 72},
      {scan::kPgUp, 73},
      {scan::kLeft, 75},
      {scan::kRight, 77},
      {scan::kEnd, 79},
      {scan::kDown, 80},
      {scan::kPgDn, 81},
      {scan::kIns, 82},
      {scan::kDel, 83},
      {scan::kCtrlLeft, 115},
      {scan::kCtrlRight, 116},
      {scan::kCtrlEnd, 117},
      {scan::kCtrlPgDn, 118},
      {scan::kCtrlHome, 119},
      {scan::kCtrlPgUp, 132},
      {scan::kShiftTab, 15},
      {scan::FunctionKey(1, scan::Modifier::Shift), 84},
      {scan::FunctionKey(10, scan::Modifier::Shift), 93},
      {scan::FunctionKey(1, scan::Modifier::Ctrl), 94},
      {scan::FunctionKey(1, scan::Modifier::Alt), 104},
      {scan::FunctionKey(11, scan::Modifier::Shift), 135},
      {scan::FunctionKey(12, scan::Modifier::Alt), 140},
      {scan::kAltLetter['q' - 'a'], 16},
      {scan::kAltLetter['a' - 'a'], 30},
      {scan::kAltLetter['m' - 'a'], 50},
      {scan::kAltLetter['z' - 'a'], 44},
      {scan::AltDigit(1), 120},
      {scan::AltDigit(9), 128},
      {scan::AltDigit(0), 129},
      {scan::kAltEsc, 1},
      {scan::kAltBackspace, 14},
      {scan::kAltLeftBracket, 26},
      {scan::kAltRightBracket, 27},
      {scan::kAltEnter, 28},
      {scan::kAltSemicolon, 39},
      {scan::kAltQuote, 40},
      {scan::kAltBackquote, 41},
      {scan::kAltBackslash, 43},
      {scan::kAltComma, 51},
      {scan::kAltPeriod, 52},
      {scan::kAltSlash, 53},
      {scan::kAltTab, 165},
      {scan::kCenter, 76},
      {scan::kCtrlCenter, 143},
  };
  // The unsigned byte widens to int before the comparison, so codes above 127, such as 165, stay
  // positive.
  for (const auto& [named, code] : cases) EXPECT_EQ(named, code);
}

TEST(Keys, AnExtendedKeyIsZeroAndItsScanCode) {
  // 72 is 'H' and 59 is ';' in ASCII. The s suffix keeps the leading zero, at which a plain C
  // string would end.
  EXPECT_EQ(ExtendedKey(scan::kUp), "\0H"s);
  EXPECT_EQ(ExtendedKey(scan::kF1), "\0;"s);
}

}  // namespace
}  // namespace sprintova::console
