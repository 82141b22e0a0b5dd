/*
 * Checks the console's text output, range checks, fatal reports, breaks and key waits against a
 * scripted backend in place of a real terminal. A test queues keys or a break on the backend,
 * drives the console, then reads back cells, rows and the cursor. Paths that end the program throw
 * ProgramEnd, which EndsWithStatus turns into a status, so the screen can still be examined
 * afterwards. Rows and columns count from 1.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/test_backend.hpp"
#include "support/screen_rows.hpp"

namespace sprintova::console {
namespace {

using test_support::RowText;
using test_support::TestBackend;

class ConsoleTest : public ::testing::Test {
 protected:
  // Must be declared before `console`, which is built from it: members are constructed in this
  // order and destroyed in reverse.
  TestBackend backend;
  Console console{backend};
};

// Runs `action`, which must end the program, and returns the screen rows
// that the fatal report or break sequence left.
template <typename Action>
int EndsWithStatus(Action action) {
  // The result is the exit status carried by ProgramEnd. An action that returns normally gives -1,
  // so expecting 0 also proves that the program ended.
  try {
    action();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return -1;
}

struct PrintCase {
  const char* name;
  int startColumn;
  std::string text;
  bool endLine;
  int wantRow, wantColumn;
};

// A text that does not fit in the rest of the row moves whole to the next one, unless it already
// starts at column 1. So 85 characters from column 40 fill row 6 and put 5 on row 7, leaving
// column 6.
TEST_F(ConsoleTest, ItemFitAndWrapRules) {
  const PrintCase cases[] = {
      {"80 characters and a line end leave no empty row", 1, std::string(80, 'x'), true, 6, 1},
      {"3 characters with 2 columns left move to the next row", 79, "abc", false, 6, 4},
      {"3 characters with 3 columns left end in pendingWrap", 78, "abc", false, 5, 81},
      {"a text longer than a row from column 1 wraps in place", 1, std::string(85, 'y'), false,
       6, 6},
      {"a text longer than a row from column 40 starts on a fresh row", 40,
       std::string(85, 'z'), false, 7, 6},
      {"an empty line only ends the line", 30, "", true, 6, 1},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    console.ClearScreen();
    // Row 5 is far from the scrolling edge, so the expected rows need no allowance for scrolling.
    console.MoveCursor(5, c.startColumn);
    if (c.endLine)
      console.PrintLine(c.text);
    else
      console.PrintText(c.text);
    EXPECT_EQ(console.cursorRow(), c.wantRow);
    EXPECT_EQ(console.cursorColumn(), c.wantColumn);
  }
}

TEST_F(ConsoleTest, PendingWrapShowsTheCursorOnColumn80AndWrapsOnTheNextCharacter) {
  console.MoveCursor(3, 78);
  console.PrintText("abc");
  // cursorColumn() would say 81 here, the mark of a full row whose wrap is still due; the view
  // holds the visible cursor at 80.
  EXPECT_EQ(console.cursorView().column, 80);
  console.PutChar('d');
  EXPECT_EQ(console.cell(4, 1).ch, 'd');
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 2);
}

TEST_F(ConsoleTest, ScrollingMovesRows1To24AndLeavesRow25Alone) {
  console.MoveCursor(25, 1);
  console.PrintText("status row");
  console.MoveCursor(1, 1);
  console.PrintText("first row");
  console.MoveCursor(2, 1);
  console.PrintText("second row");
  console.SetColour(10, 1);
  // Columns 75 to 80 leave 6 places for 8 characters, which forces the line end.
  console.MoveCursor(24, 75);
  console.PrintText("abcdefgh");  // does not fit: the line ends, row 24 scrolls
  EXPECT_EQ(RowText(console, 1), "second row");
  EXPECT_EQ(RowText(console, 23), "");
  EXPECT_EQ(RowText(console, 24), "abcdefgh");
  EXPECT_EQ(RowText(console, 25), "status row");
  // Background 1 times 16 plus foreground 10 gives 0x1A. The text ends at column 8, so this cell
  // shows the fill of the new row.
  EXPECT_EQ(console.cell(24, 80).attribute, 0x1A);  // new row blank in the current colours
  EXPECT_EQ(console.cell(25, 20).attribute, 0x07);
  EXPECT_EQ(console.scrollCount(), 1u);
}

TEST_F(ConsoleTest, NewLineOnRow25ScrollsTheTextViewAndLandsOnRow24) {
  console.MoveCursor(25, 1);
  console.NewLine();
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.scrollCount(), 1u);
}

TEST_F(ConsoleTest, CarriageReturnIsALineEnd) {
  console.MoveCursor(4, 10);
  console.PutChar('\r');
  EXPECT_EQ(console.cursorRow(), 5);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleTest, ClearScreenBlanksEveryCellInTheCurrentColours) {
  console.PrintText("something");
  console.SetColour(7, 0);
  console.ClearScreen();
  // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      ASSERT_EQ(console.cell(row, column), (Cell{' ', 0x07}));
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
  ASSERT_EQ(backend.clearedScreens.size(), 1u);  // the screen before was not blank
}

// The low four bits are the foreground modulo 16, the next three the background modulo 8, and a
// foreground of 16 or more sets the top bit. So 16 on 0 gives 0x80, and background 8 wraps to 0.
TEST_F(ConsoleTest, ColoursMakeTheAttributeByte) {
  struct {
    int foreground, background, attribute;
  } const cases[] = {{7, 0, 0x07}, {10, 0, 0x0A}, {31, 15, 0xFF}, {16, 0, 0x80}, {0, 8, 0x00}};
  for (const auto& c : cases) {
    console.SetColour(c.foreground, c.background);
    EXPECT_EQ(console.attribute(), c.attribute) << c.foreground << " on " << c.background;
  }
}

// A refused value would throw ProgramEnd and fail the test, so the first three calls need no
// expectation of their own.
TEST_F(ConsoleTest, ValidCursorAndColourEdgesAreAccepted) {
  console.MoveCursor(25, 1);
  console.MoveCursor(1, 80);
  console.SetColour(31, 15);
  console.SetColour(0, 0);
  EXPECT_EQ(console.Blanks(0), "");
  EXPECT_EQ(console.Blanks(12), std::string(12, ' '));
}

TEST(ConsoleFatal, RangeErrorsAreIllegalFunctionCalls) {
  struct {
    const char* name;
    void (*act)(Console&);
    const char* address;
  } const cases[] = {
      {"row 26", [](Console& c) { c.MoveCursor(26, 1); }, "4D43:0001"},
      {"row 0", [](Console& c) { c.MoveCursor(0, 1); }, "4D43:0001"},
      {"column 81", [](Console& c) { c.MoveCursor(1, 81); }, "4D43:0001"},
      {"foreground 32", [](Console& c) { c.SetColour(32, 0); }, "5343:0002"},
      {"background 16", [](Console& c) { c.SetColour(7, 16); }, "5343:0002"},
      {"negative colour", [](Console& c) { c.SetColour(-1, 0); }, "5343:0002"},
      {"negative blanks", [](Console& c) { c.Blanks(-1); }, "424C:0003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own pair, because a fatal error leaves its report on the screen and the
    // backend ended.
    TestBackend backend;
    Console console(backend);
    console.MoveCursor(5, 1);
    // The report starts on the row below the cursor. It is 84 characters long, so row 6 ends with
    // the colon of the address and row 7 holds its last four digits.
    EXPECT_EQ(EndsWithStatus([&] { c.act(console); }), 0);
    // The report is longer than a row and wraps onto the next.
    EXPECT_EQ(RowText(console, 6) + RowText(console, 7),
              "Illegal function call in line No line number in module MIRQUADE at address " +
                  std::string(c.address));
    EXPECT_EQ(RowText(console, 9), "Hit any key to return to system");
    EXPECT_EQ(console.cursorRow(), 10);
    EXPECT_TRUE(backend.ended);
  }
}

TEST_F(ConsoleTest, FatalReportNamesTheErrorAndAStableAddress) {
  console.MoveCursor(3, 1);
  // The high and low 16 bits are printed as two hexadecimal halves. At 71 characters this report
  // fits on one row.
  EndsWithStatus([&] { console.FatalError(FatalCode::Overflow, 0x1234ABCD); });
  EXPECT_EQ(RowText(console, 4),
            "Overflow in line No line number in module MIRQUADE at address 1234:ABCD");
}

TEST_F(ConsoleTest, FinalWaitIgnoresKeysTypedBeforeTheMessage) {
  backend.Type("abc");  // typed ahead: flushed
  // Separates keys already waiting when the message appears from those that come after it; only
  // the first group is flushed.
  backend.TypedLater();
  backend.Type("k");    // the key that ends the wait
  backend.Type("z");
  EXPECT_EQ(EndsWithStatus([&] { console.FatalError(FatalCode::DivisionByZero, 1); }), 0);
  // The wait takes exactly one key, so the one after it is still queued.
  EXPECT_EQ(console.PollKey(), "z");
}

TEST_F(ConsoleTest, BreakWritesAtTheCursorAndEndsThroughTheFinalWait) {
  console.MoveCursor(10, 5);
  console.PrintText("Enter 60 ft time ");
  backend.Break();
  backend.TypedLater();
  backend.Type("x");
  EXPECT_EQ(EndsWithStatus([&] { console.WaitForAnyKey(); }), 0);
  EXPECT_EQ(RowText(console, 10), "    Enter 60 ft time *Break*");
  EXPECT_EQ(RowText(console, 11), "Hit any key to return to system");
  EXPECT_EQ(console.cursorRow(), 12);
  // Acting on the break also clears the request, otherwise a later check would report it again.
  EXPECT_FALSE(console.TakeBreak());
}

// "*Break*" used to move whole to the next row when fewer than 7 columns
// were left; it wraps like any character output instead.
TEST_F(ConsoleTest, BreakNearTheRowEndWrapsLikeOutput) {
  console.MoveCursor(19, 1);
  // These 74 characters leave 6 columns for the 7 of "*Break*", so its last star lands on row 20.
  console.PrintText("? " + std::string(72, '3'));
  backend.Break();
  backend.TypedLater();
  backend.Type("x");
  EXPECT_EQ(EndsWithStatus([&] { console.WaitForAnyKey(); }), 0);
  EXPECT_EQ(RowText(console, 19), "? " + std::string(72, '3') + "*Break");
  EXPECT_EQ(RowText(console, 20), "*");
  EXPECT_EQ(RowText(console, 21), "Hit any key to return to system");
}

// No key is queued, so the final wait ends because the input has ended.
TEST_F(ConsoleTest, BreakRequestedBetweenStepsIsActedOnByCheckBreak) {
  backend.Break();
  EXPECT_EQ(EndsWithStatus([&] { console.CheckBreak(); }), 0);
  EXPECT_EQ(RowText(console, 1), "*Break*");
}

TEST_F(ConsoleTest, KeysArriveInOrderAndAnEndedInputEndsAWait) {
  // The explicit length is needed: built from the literal alone, the string would stop at the zero
  // byte and be empty.
  backend.Key(std::string("\0H", 2));
  backend.Type("\r");
  EXPECT_EQ(console.PollKey(), std::string("\0H", 2));
  EXPECT_EQ(console.PollKey(), "\r");
  EXPECT_EQ(console.PollKey(), "");
  // An empty poll only means no key now, but a wait that can never be satisfied ends the program
  // instead of hanging.
  EXPECT_EQ(EndsWithStatus([&] { console.WaitForAnyKey(); }), 0);
}

// The backend hears of each wait for any key once it has its key, and of
// nothing else: where keys come a line at a time, the rest of the line
// goes with that key.
TEST_F(ConsoleTest, AWaitForAnyKeyTellsTheBackendItsKeyIsTaken) {
  backend.Type("x3");
  console.WaitForAnyKey();
  EXPECT_EQ(backend.anyKeysTaken, 1);
  EXPECT_EQ(console.WaitForEditorKey(), "3");
  EXPECT_EQ(backend.anyKeysTaken, 1);
}

// Unlike WaitForAnyKey, this wait returns normally and leaves the caller to handle the break as a
// key.
TEST_F(ConsoleTest, EditorWaitTurnsABreakIntoCtrlC) {
  backend.Break();
  EXPECT_EQ(console.WaitForEditorKey(), "\x03");
}

TEST(Texts, CompareAndUpperCase) {
  EXPECT_TRUE(TextEquals("Y", "Y"));
  EXPECT_FALSE(TextEquals("y", "Y"));
  EXPECT_FALSE(TextEquals("Y", "Y "));
  EXPECT_TRUE(TextEquals("", ""));
  EXPECT_EQ(UpperCase("y"), "Y");
  // Only a to z change: '{' directly follows 'z', and bytes from 0x80 up pass through untouched.
  EXPECT_EQ(UpperCase("aZ{\x80\xE1"), "AZ{\x80\xE1");
}

}  // namespace
}  // namespace sprintova::console
