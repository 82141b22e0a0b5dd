/*
 * Runs the console's input functions against a scripted backend and checks the screen they leave
 * behind. Keys are queued first, then ReadInteger, ReadSingle, ReadText or EditLine consumes them,
 * and the tests compare the value read, the rows, the cursor and the bells. Keys must be queued
 * before the read, since running out of them ends the program with ProgramEnd; tests that want the
 * screen in the middle of an edit use exactly that. Later tests cover breaks and the cursor shape
 * at each key.
 */
#include "console/line_input.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/line_editor.hpp"
#include "support/test_backend.hpp"
#include "support/screen_rows.hpp"

namespace sprintova::console {
namespace {

using test_support::RowText;
using test_support::TestBackend;

// Character i is the digit i modulo 10, so text that is shifted or lost at a wrap shows up, which
// a run of one letter would hide.
std::string Digits(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('0' + i % 10));
  return text;
}

const std::string kHome = ExtendedKey(scan::kHome);
const std::string kEnd = ExtendedKey(scan::kEnd);
const std::string kLeft = ExtendedKey(scan::kLeft);
const std::string kIns = ExtendedKey(scan::kIns);
const std::string kDel = ExtendedKey(scan::kDel);

class LineInputTest : public ::testing::Test {
 protected:
  // Queues a script: an entry starting with 0 is one extended key, any other
  // entry is typed byte by byte.
  void Keys(const std::vector<std::string>& script) {
    // Key keeps the two bytes of an extended key together as one press, where Type would split
    // them.
    for (const std::string& entry : script) {
      if (!entry.empty() && entry[0] == '\0')
        backend.Key(entry);
      else
        backend.Type(entry);
    }
  }
  // Runs the editor until the keys run out, which ends the program.
  void EditUntilKeysRunOut() { EXPECT_THROW(EditLine(console), ProgramEnd); }
  // Checks only the rows listed. Expected rows are written without trailing blanks, so "" stands
  // for a blank row.
  void ExpectRows(int first, const std::vector<std::string>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(RowText(console, first + static_cast<int>(i)), rows[i])
          << "row " << first + static_cast<int>(i);
  }
  // Rows and columns count from 1. Column 81 means that column 80 has been filled and the wrap is
  // still pending.
  void ExpectCursor(int row, int column) {
    EXPECT_EQ(console.cursorRow(), row);
    EXPECT_EQ(console.cursorColumn(), column);
  }

  // Must be declared before console, which is constructed from it; members are built in order of
  // declaration.
  TestBackend backend;
  Console console{backend};
};

TEST_F(LineInputTest, MarkerFollowsTheQuestionAndEnterHidesTheCursor) {
  console.MoveCursor(10, 1);
  console.PrintText("Choice");
  Keys({"3\r"});
  // A start value that differs from the typed answer shows that the read really stored it.
  std::int16_t choice = -1;
  ReadInteger(console, choice);
  EXPECT_EQ(choice, 3);
  ExpectRows(10, {"Choice? 3", ""});
  ExpectCursor(11, 1);
  EXPECT_EQ(console.cursorShape(), CursorShape::Hidden);
}

TEST_F(LineInputTest, MarkerIsNotFittedToTheRow) {
  // Q takes column 79 and the question mark column 80, so the marker's blank falls on row 2,
  // column 1, and the y on column 2.
  console.MoveCursor(1, 79);
  console.PrintText("Q");
  Keys({"y\r"});
  Text answer;
  ReadText(console, answer);
  EXPECT_EQ(answer, "y");
  ExpectRows(1, {std::string(78, ' ') + "Q?", " y"});
}

// A marker that ends in column 80 leaves the input to begin on the next row.
TEST_F(LineInputTest, InputAfterMarkerInColumn80StartsOnTheNextRow) {
  console.MoveCursor(10, 1);
  // 78 letters put the question mark in column 79 and its blank in column 80. Only the input moves
  // to row 11, without a blank row between.
  console.PrintText(std::string(78, 'q'));
  Keys({"ab\r"});
  Text answer;
  ReadText(console, answer);
  EXPECT_EQ(answer, "ab");
  ExpectRows(10, {std::string(78, 'q') + "?", "ab", ""});
  ExpectCursor(12, 1);
}

// One read that may refuse several lines before it accepts one. Turning the value into text lets a
// single test body serve integers, singles and texts.
struct RedoCase {
  const char* name;
  std::function<std::string(Console&)> read;  // the value read, as a text
  // The lines in order, without Enter, which the test adds. All but the last are expected to be
  // refused.
  std::vector<std::string> typed;
  std::string value;
  std::vector<std::string> rows;  // from row 10, where the question stands
};

void PrintTo(const RedoCase& c, std::ostream* os) { *os << c.name; }

std::string ReadIntegerAsText(Console& console) {
  std::int16_t variable = -1;
  ReadInteger(console, variable);
  return std::to_string(variable);
}

// std::to_string prints six decimals, which is why the table expects "1.500000" for a typed 1.5.
std::string ReadSingleAsText(Console& console) {
  float variable = -1.0f;
  ReadSingle(console, variable);
  return std::to_string(variable);
}

std::string ReadTextAsText(Console& console) {
  Text variable = "old";
  ReadText(console, variable);
  return variable;
}

// The fixture already derives from testing::Test, so WithParamInterface adds just the parameter;
// TestWithParam would bring in a second Test base.
class RedoFromStart : public LineInputTest, public testing::WithParamInterface<RedoCase> {};

TEST_P(RedoFromStart, RowsOfTheReasking) {
  const RedoCase& c = GetParam();
  console.MoveCursor(10, 1);
  console.PrintText("Question");
  for (const std::string& line : c.typed) backend.Type(line + "\r");
  EXPECT_EQ(c.read(console), c.value);
  std::vector<std::string> rows = c.rows;
  // The row after the last answer must be blank, and the cursor waits at its start: four expected
  // rows from row 10 leave it on row 14.
  rows.push_back("");
  ExpectRows(10, rows);
  ExpectCursor(10 + static_cast<int>(c.rows.size()), 1);
}

// Each refusal leaves a blank row, then its message, and asks again with the bare marker, not the
// question. 32768 is one more than a 16-bit integer holds, and 1E39 lies beyond the largest
// single, about 3.4E38. In Accepted the two typed blanks stay on the screen but are trimmed from
// the value.
INSTANTIATE_TEST_SUITE_P(
    Lines, RedoFromStart,
    testing::Values(
        RedoCase{"Garbage", ReadIntegerAsText, {"4x", "3"}, "3",
                 {"Question? 4x", "", "Redo from start", "? 3"}},
        RedoCase{"SecondField", ReadIntegerAsText, {"1,2", "12"}, "12",
                 {"Question? 1,2", "", "Redo from start", "? 12"}},
        RedoCase{"Overflow", ReadIntegerAsText, {"32768", "7"}, "7",
                 {"Question? 32768", "", "Overflow", "Redo from start", "? 7"}},
        RedoCase{"SingleOverflow", ReadSingleAsText, {"1E39", "1.5"}, "1.500000",
                 {"Question? 1E39", "", "Overflow", "Redo from start", "? 1.5"}},
        RedoCase{"TypeMismatch", ReadSingleAsText, {"1.5%", "2"}, "2.000000",
                 {"Question? 1.5%", "", "Type mismatch", "Redo from start", "? 2"}},
        RedoCase{"TwoRefusals", ReadTextAsText, {"y,n", "\"a\" b", "n"}, "n",
                 {"Question? y,n", "", "Redo from start", "? \"a\" b", "", "Redo from start",
                  "? n"}},
        RedoCase{"Accepted", ReadTextAsText, {"  y  "}, "y", {"Question?   y"}}));

TEST_F(LineInputTest, ReaskingAtTheBottomScrolls) {
  console.MoveCursor(24, 1);
  console.PrintText("Question");
  backend.Type("32768\r7\r");
  std::int16_t value = 0;
  ReadInteger(console, value);
  EXPECT_EQ(value, 7);
  // The question began on row 24 and now stands on row 19: five line ends, each scrolling by one
  // row.
  ExpectRows(19, {"Question? 32768", "", "Overflow", "Redo from start", "? 7", ""});
  ExpectCursor(24, 1);
}

// The screen and cursor after a script, with the line still being edited.
struct EditCase {
  const char* name;
  std::vector<std::string> keys;
  std::vector<std::string> rows;  // from row 1
  int cursorRow, cursorColumn;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditorScreen : public LineInputTest, public testing::WithParamInterface<EditCase> {};

// The shown line after a key sequence, drawn from "? " on row 1.
TEST_P(EditorScreen, RowsAndCursor) {
  // EditLine prints no marker, so the test puts one there itself; index 0 of the line is then row
  // 1, column 3.
  const EditCase& c = GetParam();
  console.PutChar('?');
  console.PutChar(' ');
  Keys(c.keys);
  EditUntilKeysRunOut();
  ExpectRows(1, c.rows);
  ExpectCursor(c.cursorRow, c.cursorColumn);
}

// With the two marker cells this fills row 1 exactly, so one more character begins row 2.
const std::string k78 = std::string(78, 'a');

// A line that gets shorter must have its old tail blanked, on wrapped rows too. In TabWritesBlanks
// the tab moves from index 2 to 8, so c lands in column 11 and the cursor in 12. In
// EditOnTheSecondRow, Left goes to index 80 and the backspace removes the c at index 79, which
// leaves "bd" with the cursor on row 2, column 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorScreen,
    testing::Values(
        EditCase{"Typed", {"abc"}, {"? abc"}, 1, 6},
        EditCase{"DelBlanksTheLeftover", {"abcdef", kHome, kDel}, {"? bcdef"}, 1, 3},
        EditCase{"InsertShiftsTheRest", {"abc", kLeft, kLeft, kIns, "X"}, {"? aXbc"}, 1, 5},
        EditCase{"CtrlEndBlanksTheRest", {"abcdef", kHome, kLeft, "\x02", "x", "\x05"},
                 {"? x"}, 1, 4},
        EditCase{"EscBlanksAndReturns", {"hello", "\x1b"}, {"?"}, 1, 3},
        EditCase{"CtrlUBlanksAndReturns", {"hello", kLeft, "\x15"}, {"?"}, 1, 3},
        EditCase{"EscThenRetype", {"hello", "\x1b", "ok"}, {"? ok"}, 1, 5},
        EditCase{"TabWritesBlanks", {"ab\tc"}, {"? ab      c"}, 1, 12},
        EditCase{"ControlBytesShowAsGlyphs", {"a\x01\x1a"}, {"? a\x01\x1a"}, 1, 6},
        EditCase{"WrapsOntoTheNextRow", {k78 + "bc"}, {"? " + k78, "bc"}, 2, 3},
        EditCase{"EditCursorAtTheEndOfAFullRowWaitsInThePendingWrap", {k78}, {"? " + k78, ""},
                 1, 81},
        EditCase{"LeftFromThereGoesBackToColumn80", {k78, kLeft}, {"? " + k78}, 1, 80},
        EditCase{"BackspaceAtZeroPullsTheWrappedTailBack", {k78 + "bc", kHome, "\b"},
                 {"? " + std::string(77, 'a') + "b", "c"}, 1, 3},
        EditCase{"EscOnAWrappedLineBlanksEveryRow", {k78 + "bc", "\x1b"}, {"?", ""}, 1, 3},
        EditCase{"EditOnTheSecondRow", {k78 + "bcd", kLeft, "\b"}, {"? " + k78, "bd"}, 2, 2}));

TEST_F(LineInputTest, WrappedLineScrollsAtRow24) {
  // Numbered rows make the scrolling countable, and row 25 is filled to show that it stays put.
  for (int row = 1; row <= 23; ++row) console.PrintLine("row " + std::to_string(row));
  console.MoveCursor(25, 1);
  console.PrintText("status");
  console.MoveCursor(24, 1);
  console.PrintText("Time");
  const std::string typed = Digits(100);
  backend.Type(typed + "\r");
  Text answer;
  ReadText(console, answer);
  // "Time? " takes 6 cells, so 74 digits fit on the first row and 26 on the next. Two scrolls
  // bring "row 3" to the top.
  EXPECT_EQ(answer, typed);
  // One scroll for the wrap, one for the line end.
  ExpectRows(21, {"row 23", "Time? " + typed.substr(0, 74), typed.substr(74), "", "status"});
  EXPECT_EQ(RowText(console, 1), "row 3");
  ExpectCursor(24, 1);
}

// The wrap moves the start of the line up to row 23, and later redrawing must use that row, not
// the one where editing began. Z replaces the first digit there, and two backspaces leave 98
// characters, 24 of them on row 24.
TEST_F(LineInputTest, EditingAfterTheLineHasScrolledFollowsItsRows) {
  console.MoveCursor(24, 1);
  console.PrintText("Time? ");
  const std::string typed = Digits(100);
  Keys({typed, kHome, "Z", kEnd, "\b\b"});
  EditUntilKeysRunOut();
  ExpectRows(23, {"Time? Z" + typed.substr(1, 73), typed.substr(74, 24)});
  ExpectCursor(24, 25);
}

// The output after the read begins on the row below the edit cursor, even
// when that row still holds the end of the typed line.
TEST_F(LineInputTest, EnterOnAnEarlierRowOfAWrappedLine) {
  console.MoveCursor(5, 1);
  const std::string typed = Digits(200);  // rows 5, 6 and 7
  Keys({typed, kEnd});
  // The 200 digits take 78, 80 and 42 cells on their rows. The whole line is still returned,
  // although Enter is pressed in its middle.
  for (int i = 0; i < 120; ++i) backend.Key(kLeft);  // index 80: row 6, column 3
  backend.Type("\r");
  Text answer;
  ReadText(console, answer);
  EXPECT_EQ(answer, typed);
  ExpectCursor(7, 1);
  console.PrintText("Next");
  // "Next" overwrites the first four cells of row 7, which held the digits from index 158, so the
  // rest shows from index 162.
  ExpectRows(5, {"? " + typed.substr(0, 78), typed.substr(78, 80), "Next" + typed.substr(162)});
}

TEST_F(LineInputTest, EnterAtTheEndOfALineFillingRow24) {
  console.MoveCursor(24, 1);
  console.PrintText("Q");
  // "Q? " and 77 letters make exactly 80 cells.
  const std::string typed = std::string(77, 'x');
  backend.Type(typed + "\r");
  Text answer;
  ReadText(console, answer);
  EXPECT_EQ(answer, typed);
  // The edit cursor waited in the pending wrap after column 80, so the line
  // end is a single advance: no empty row below the answer.
  ExpectRows(23, {"Q? " + typed, ""});
  ExpectCursor(24, 1);
}

TEST_F(LineInputTest, Character256SoundsTheBell) {
  const std::string typed = Digits(256);
  backend.Type(typed + "\r");
  Text answer;
  ReadText(console, answer);
  EXPECT_EQ(answer, typed.substr(0, 255));
  EXPECT_EQ(backend.bells, 1);
  // The 255 accepted characters split into 78, 80, 80 and 17; the 256th is neither stored nor
  // drawn.
  ExpectRows(1, {"? " + typed.substr(0, 78), typed.substr(78, 80), typed.substr(158, 80),
                 typed.substr(238, 17), ""});
  ExpectCursor(5, 1);
}

// A tab that finds no room rings once, not once for each blank it could not write.
TEST_F(LineInputTest, TabAtTheEndOfAFullLine) {
  const std::string typed = std::string(255, 'k');
  backend.Type(typed + "\t\r");
  Text answer;
  ReadText(console, answer);
  EXPECT_EQ(answer, typed);
  EXPECT_EQ(backend.bells, 1);
  EXPECT_EQ(RowText(console, 4), std::string(17, 'k'));
}

TEST_F(LineInputTest, BellKeysRingTheBackendBell) {
  // Up and Ctrl+G ring, while F1 is ignored in silence; none of them disturbs the typed 1.
  Keys({"1", ExtendedKey(scan::kUp), "\x07", ExtendedKey(scan::kF1), "\r"});
  std::int16_t value = 0;
  ReadInteger(console, value);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(backend.bells, 2);
}

// A way of breaking off the input and the screen that follows.
struct BreakCase {
  const char* name;
  // A function rather than a list of keys, because Ctrl+Break is raised through the backend's
  // Break and is not a key in the queue.
  std::function<void(TestBackend&)> keys;
  std::vector<std::string> rows;  // from row 10
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class EditorBreak : public LineInputTest, public testing::WithParamInterface<BreakCase> {};

TEST_P(EditorBreak, EndsTheProgramAfterAKey) {
  const BreakCase& c = GetParam();
  console.MoveCursor(10, 1);
  console.PrintText("Choice");
  c.keys(backend);
  backend.Type("5\r");  // typed ahead, thrown away by the break
  backend.TypedLater();
  // This key ends the wait at "Hit any key"; the 5 and Enter typed before it must not, nor may
  // they become the answer.
  backend.Type("x");
  std::int16_t choice = 99;
  // Differs from the expected 0, so the check also fails if the read returns without throwing
  // ProgramEnd.
  int status = -1;
  try {
    ReadInteger(console, choice);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(backend.ended);
  // An interrupted read must leave the variable as it was, not store the 12 typed so far.
  EXPECT_EQ(choice, 99);
  ExpectRows(10, c.rows);
}

// "*Break*" goes after the end of the line wherever the edit cursor stands, so typed text is not
// overwritten. "Choice? " takes 8 cells, so of 80 sevens 72 fit on the first row and the break
// text follows the remaining 8.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditorBreak,
    testing::Values(
        BreakCase{"CtrlC",
                  [](TestBackend& b) { b.Type("12\x03"); },
                  {"Choice? 12*Break*", "Hit any key to return to system", ""}},
        BreakCase{"CtrlCWithTheCursorMovedBack",
                  [](TestBackend& b) {
                    b.Type("12");
                    b.Key(kHome);
                    b.Type("\x03");
                  },
                  {"Choice? 12*Break*", "Hit any key to return to system", ""}},
        BreakCase{"CtrlBreak",
                  [](TestBackend& b) {
                    b.Type("12");
                    b.Break();
                  },
                  {"Choice? 12*Break*", "Hit any key to return to system", ""}},
        BreakCase{"CtrlCOnAWrappedLine",
                  [](TestBackend& b) {
                    b.Type(std::string(80, '7'));
                    b.Key(kHome);
                    b.Type("\x03");
                  },
                  {"Choice? " + std::string(72, '7'), std::string(8, '7') + "*Break*",
                   "Hit any key to return to system"}}));

// Records the console's cursor each time the editor asks for a key.
class CursorSpy final : public Backend {
 public:
  // Everything passes through to the wrapped TestBackend, which holds the queue, so the editor
  // behaves as it does in the other tests.
  void Show(const CellGrid& cells, CursorView cursor) override { keys.Show(cells, cursor); }
  std::optional<KeyText> PollKey(std::chrono::milliseconds wait) override {
    return keys.PollKey(wait);
  }
  InputState Input() const override { return keys.Input(); }
  bool TakeBreak() override {
    // The console is built from this backend before the pointer can be set, hence the null check.
    // The cursor is noted before the call is passed on, so it shows the state in which the editor
    // waits.
    if (console != nullptr) seen.push_back(console->cursorView());
    return keys.TakeBreak();
  }
  void FlushKeys() override { keys.FlushKeys(); }
  void Bell() override { keys.Bell(); }

  TestBackend keys;
  const Console* console = nullptr;
  std::vector<CursorView> seen;
};

TEST(LineEditorCursor, ShapeFollowsTheModeAndHidesAfterEnter) {
  CursorSpy spy;
  Console console{spy};
  // The spy needs the console's address and the console needs the spy, so the link is closed here,
  // before the first key is read.
  spy.console = &console;
  spy.keys.Type("a");
  spy.keys.Key(kIns);
  spy.keys.Type("b");
  spy.keys.Key(kLeft);
  spy.keys.Type("\r");
  EXPECT_EQ(EditLine(console), "ab");
  // One entry for each key, taken before that key acts. Ins changes the shape but not the column,
  // and Left both moves back to column 2 and ends insert mode, so Enter is awaited with the
  // overwrite shape.
  const std::vector<CursorView> expected = {
      {1, 1, CursorShape::Overwrite},  // before a
      {1, 2, CursorShape::Overwrite},  // before Ins
      {1, 2, CursorShape::Insert},     // before b
      {1, 3, CursorShape::Insert},     // before Left
      {1, 2, CursorShape::Overwrite},  // before Enter
  };
  EXPECT_EQ(spy.seen, expected);
  EXPECT_EQ(console.cursorShape(), CursorShape::Hidden);
  // EditLine hides the cursor but leaves it where Enter was pressed; in the tests above, the Read
  // functions move on to the next row.
  EXPECT_EQ(console.cursorColumn(), 2);
}

}  // namespace
}  // namespace sprintova::console
