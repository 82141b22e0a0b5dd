#include "console/key_help.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/line_input.hpp"
#include "support/screen_rows.hpp"
#include "support/test_backend.hpp"

namespace sprintova::console {
namespace {

using test_support::RowText;
using test_support::TestBackend;

constexpr char kCtrlT = '\x14';
const std::string kHelpRow =
    "Ins insert  Del delete  Esc erase  Ctrl+Left/Right word  Tab tab  Ctrl+C break";

class KeyHelpTest : public ::testing::Test {
 protected:
  std::int16_t ReadAt(int row, const std::string& keys) {
    console.MoveCursor(row, 1);
    console.PrintText("Choice");
    backend.Type(keys);
    std::int16_t choice = -1;
    ReadInteger(console, choice);
    return choice;
  }
  bool RowIsBlank(int row) {
    for (int column = 1; column <= kColumns; ++column)
      if (!(console.cell(row, column) == Cell{' ', 0x07})) return false;
    return true;
  }

  TestBackend backend;
  Console console{backend};
};

// Ctrl+T did nothing at all; it now shows the key help, keys as caps in
// reverse, while the edit line, its cursor and the colours stay.
TEST_F(KeyHelpTest, CtrlTShowsTheKeysOnRow25AndLeavesTheEditAlone) {
  console.SetColour(10, 0);
  EXPECT_EQ(ReadAt(10, std::string("12\x0B") + kCtrlT + "9\r"), 92);  // Ctrl+K is Home
  EXPECT_EQ(RowText(console, 10), "Choice? 92");
  EXPECT_EQ(RowText(console, 25), kHelpRow);
  EXPECT_EQ(console.cell(25, 1).attribute, 0x70);  // "Ins"
  EXPECT_EQ(console.cell(25, 4).attribute, 0x07);
  EXPECT_EQ(console.cell(25, 5).attribute, 0x07);  // "insert"
  EXPECT_EQ(console.cell(25, 80).attribute, 0x07);
  EXPECT_EQ(console.cell(10, 9).attribute, 0x0A);  // the 9 typed after it
  EXPECT_EQ(console.foreground(), 10);
  EXPECT_EQ(console.background(), 0);
  EXPECT_EQ(console.cursorRow(), 11);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(KeyHelpTest, CtrlTAgainTakesItAway) {
  EXPECT_EQ(ReadAt(10, std::string("4") + kCtrlT + kCtrlT + "\r"), 4);
  EXPECT_TRUE(RowIsBlank(25));
}

TEST_F(KeyHelpTest, ItStaysAcrossInputsAndScrollingUntilAClearedScreen) {
  EXPECT_EQ(ReadAt(24, std::string(1, kCtrlT) + "1\r"), 1);  // its line end scrolls
  EXPECT_EQ(RowText(console, 23), "Choice? 1");
  EXPECT_EQ(RowText(console, 25), kHelpRow);
  EXPECT_EQ(ReadAt(5, "2\r"), 2);
  EXPECT_EQ(RowText(console, 25), kHelpRow);

  console.ClearScreen();
  EXPECT_TRUE(RowIsBlank(25));
  EXPECT_EQ(ReadAt(5, std::string(1, kCtrlT) + "3\r"), 3);  // shown again, not taken away
  EXPECT_EQ(RowText(console, 25), kHelpRow);
}

}  // namespace
}  // namespace sprintova::console
