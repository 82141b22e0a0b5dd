/*
 * Drives the line editor without a console: keys go one at a time into ApplyKey, which changes a
 * LineEditor and returns what the caller must act on. Apply plays a whole script and gathers the
 * final editor, the bell count and the last outcome, while the table tests compare these with
 * expected values. A second table sets up an editor directly and checks only the position from
 * which one key changed the text. No drawing takes place here.
 */
#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/keys.hpp"

namespace sprintova::console {
namespace {

// A script of keys: an entry that starts with 0 is one extended key, any
// other entry is typed byte by byte.
using Script = std::vector<std::string>;

// ExtendedKey starts its text with a zero byte, and that byte is how Apply tells these entries
// from typed text. They must therefore stand as entries of their own in a script, not be joined to
// other characters.
const std::string kHome = ExtendedKey(scan::kHome);
const std::string kEnd = ExtendedKey(scan::kEnd);
const std::string kLeft = ExtendedKey(scan::kLeft);
const std::string kRight = ExtendedKey(scan::kRight);
const std::string kIns = ExtendedKey(scan::kIns);
const std::string kDel = ExtendedKey(scan::kDel);
const std::string kCtrlLeft = ExtendedKey(scan::kCtrlLeft);
const std::string kCtrlRight = ExtendedKey(scan::kCtrlRight);
const std::string kCtrlEnd = ExtendedKey(scan::kCtrlEnd);

// Bells add up over the whole script, while outcome is overwritten by each key and so belongs to
// the last one.
struct KeyRun {
  LineEditor editor;
  int bells = 0;
  EditOutcome outcome = EditOutcome::Editing;
};

// Does not stop at Enter or Break: keys after either would still be applied and would replace the
// outcome. A script that tests one of them has to end with it.
KeyRun Apply(const Script& script) {
  KeyRun run;
  auto press = [&run](std::string_view key) {
    EditResult result = ApplyKey(run.editor, key);
    run.bells += result.bell ? 1 : 0;
    run.outcome = result.outcome;
  };
  for (const std::string& entry : script) {
    // The emptiness test guards entry[0]; an empty entry falls through to the loop and presses
    // nothing.
    if (!entry.empty() && entry[0] == '\0') {
      press(entry);
    } else {
      // The view covers exactly one byte, so "\x02\x02" is two presses of Ctrl+B and bytes such as
      // 0xFF reach the editor unchanged.
      for (char c : entry) press(std::string_view(&c, 1));
    }
  }
  return run;
}

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// The expected state after the whole script, starting from an empty line in overwrite mode.
// editIndex counts bytes from 0 and may equal the line's length, which is the place after the last
// character.
struct KeyCase {
  const char* name;
  Script keys;
  std::string line;
  std::size_t editIndex;
  bool insertMode;
  int bells;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class LineEditorKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(LineEditorKeys, LineCursorModeAndBells) {
  const KeyCase& c = GetParam();
  KeyRun run = Apply(c.keys);
  EXPECT_EQ(run.editor.line, c.line);
  EXPECT_EQ(run.editor.editIndex, c.editIndex);
  EXPECT_EQ(run.editor.insertMode, c.insertMode);
  EXPECT_EQ(run.bells, c.bells);
  // Scripts in this table must leave the line open; Enter and Ctrl+C have tests of their own
  // below.
  EXPECT_EQ(run.outcome, EditOutcome::Editing);
}

// The longest line the editor accepts, so one more byte must ring the bell and change nothing.
const std::string k255 = Repeat('a', 255);

// Tab stops lie every 8 bytes. In TabOverwrites the cursor goes from 3 to 8, so d to h become
// blanks and the i at index 8 stays. At the limit a tab does what fits and rings once: from index
// 250 of a full line it writes 5 blanks, and inserted before 252 bytes it adds 3. A word move left
// stops at the start of a word: in "one two  three" it goes from 14 to 9, 4 and 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorKeys,
    testing::Values(
        KeyCase{"TypingAppends", {"abc"}, "abc", 3, false, 0},
        KeyCase{"OverwriteReplaces", {"abc", kHome, "X"}, "Xbc", 1, false, 0},
        KeyCase{"InsertInserts", {"abc", kHome, kIns, "XY"}, "XYabc", 2, true, 0},
        KeyCase{"CtrlRTogglesInsert", {"abc", "\x0b\x12", "X"}, "Xabc", 1, true, 0},
        KeyCase{"InsTwiceIsOverwrite", {"abc", kHome, kIns, kIns, "X"}, "Xbc", 1, false, 0},
        KeyCase{"LeftEndsInsert", {"abc", kIns, kLeft, "X"}, "abX", 3, false, 0},
        KeyCase{"RightEndsInsert", {"abc", kHome, kIns, kRight, "X"}, "aXc", 2, false, 0},
        KeyCase{"HomeEndsInsert", {"abc", kIns, kHome, "X"}, "Xbc", 1, false, 0},
        KeyCase{"EndEndsInsert", {"abc", kHome, kIns, kEnd, "X"}, "abcX", 4, false, 0},
        KeyCase{"CtrlJIgnoredButEndsInsert", {"abc", kHome, kIns, "\n", "X"}, "Xbc", 1, false, 0},
        KeyCase{"WordMoveEndsInsert", {"ab cd", kIns, kCtrlLeft, "X"}, "ab Xd", 4, false, 0},
        KeyCase{"CtrlEEndsInsert", {"abc", kHome, kIns, "\x05", "X"}, "X", 1, false, 0},
        KeyCase{"BackspaceKeepsInsert", {"abc", kIns, "\b", "X"}, "abX", 3, true, 0},
        KeyCase{"DelCtrlTKeepInsert", {"abc", kHome, kIns, kDel, "\x14", "X"}, "Xbc", 1, true, 0},
        KeyCase{"TabKeepsInsert", {"abc", kHome, kIns, "\t"}, "        abc", 8, true, 0},
        KeyCase{"BackspaceDeletesBefore", {"abcd", kLeft, "\b"}, "abd", 2, false, 0},
        KeyCase{"BackspaceAtZeroDeletesUnder", {"abc", kHome, "\b"}, "bc", 0, false, 0},
        KeyCase{"BackspaceOnEmpty", {"\b"}, "", 0, false, 0},
        KeyCase{"DelDeletesUnder", {"abcd", kHome, kRight, kDel}, "acd", 1, false, 0},
        KeyCase{"DelAtEnd", {"ab", kDel}, "ab", 2, false, 0},
        KeyCase{"LeftStopsAtZero", {"a", kHome, kLeft, "X"}, "X", 1, false, 0},
        KeyCase{"CtrlCloseBracketIsLeft", {"abc", "\x1d", "X"}, "abX", 3, false, 0},
        KeyCase{"RightMoves", {"abc", kHome, kRight, kRight}, "abc", 2, false, 0},
        KeyCase{"RightAtEndTypesBlank", {"ab", kRight, "c"}, "ab c", 4, false, 0},
        KeyCase{"CtrlBackslashIsRight", {"ab", "\x1c"}, "ab ", 3, false, 0},
        KeyCase{"CtrlKIsHomeCtrlNIsEnd", {"abc", "\x0b", "X", "\x0e", "d"}, "Xbcd", 4, false, 0},
        KeyCase{"WordLeftOnce", {"one two  three", kCtrlLeft}, "one two  three", 9, false, 0},
        KeyCase{"WordLeftThrice",
                {"one two  three", kCtrlLeft, "\x02\x02"},
                "one two  three",
                0,
                false,
                0},
        KeyCase{"WordLeftAtZero", {"one", kHome, kCtrlLeft}, "one", 0, false, 0},
        KeyCase{"WordLeftFromInsideWord",
                {"hello world", kLeft, kLeft, kCtrlLeft},
                "hello world",
                6,
                false,
                0},
        KeyCase{"WordLeftOverPunctuation", {"a.b-c", kCtrlLeft, kCtrlLeft}, "a.b-c", 2, false, 0},
        KeyCase{
            "WordRightOnce", {"one two  three", kHome, kCtrlRight}, "one two  three", 4, false, 0},
        KeyCase{"WordRightTwice",
                {"one two  three", kHome, kCtrlRight, "\x06"},
                "one two  three",
                9,
                false,
                0},
        KeyCase{
            "WordRightToEnd", {"one two", kHome, kCtrlRight, kCtrlRight}, "one two", 7, false, 0},
        KeyCase{"WordRightDigitsAreWord", {"x1_y2", kHome, kCtrlRight}, "x1_y2", 3, false, 0},
        KeyCase{"WordRightSkipsLeadingBlanks", {"  ab", kHome, kCtrlRight}, "  ab", 2, false, 0},
        KeyCase{
            "CtrlEndDeletesToEnd", {"abcdef", kHome, kRight, kRight, kCtrlEnd}, "ab", 2, false, 0},
        KeyCase{"EscErasesLine", {"abc", "\x1b"}, "", 0, false, 0},
        KeyCase{"EscEndsInsert", {"abc", kIns, "\x1b", "X"}, "X", 1, false, 0},
        KeyCase{"CtrlUErasesLine", {"abc", kLeft, "\x15"}, "", 0, false, 0},
        KeyCase{"TabToNextStop", {"ab", "\t"}, "ab      ", 8, false, 0},
        KeyCase{"TabFromStop", {"\t\t"}, Repeat(' ', 16), 16, false, 0},
        KeyCase{"TabOverwrites",
                {"abcdefghi", kHome, kRight, kRight, kRight, "\t"},
                "abc     i",
                8,
                false,
                0},
        KeyCase{"CtrlCodesAreTyped",
                {"\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a"},
                "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a",
                11,
                false,
                0},
        KeyCase{"HighBytesAreTyped", {"\x7f\x80\xff"}, "\x7f\x80\xff", 3, false, 0},
        KeyCase{"FunctionKeysAndCtrlTIgnored",
                {"ab", ExtendedKey(scan::kF1), ExtendedKey(scan::FunctionKey(6)),
                 ExtendedKey(scan::kF10), ExtendedKey(scan::kF11), ExtendedKey(scan::kF12), "\x14"},
                "ab",
                2,
                false,
                0},
        KeyCase{
            "BellKeys",
            {"ab", ExtendedKey(scan::kUp), ExtendedKey(scan::kDown), ExtendedKey(scan::kPgUp),
             ExtendedKey(scan::kPgDn), ExtendedKey(scan::kCtrlHome), ExtendedKey(scan::kCtrlPgDn),
             ExtendedKey(scan::kAltLetter['q' - 'a']), ExtendedKey(scan::kAltLetter['a' - 'a']),
             ExtendedKey(scan::kAltLetter['m' - 'a']),
             ExtendedKey(scan::FunctionKey(1, scan::Modifier::Shift)), "\x07", "\x0c", "\x1e\x1f"},
            "ab",
            2,
            false,
            14},
        KeyCase{
            "BellKeysKeepInsert", {"ab", kIns, ExtendedKey(scan::kUp), "\x07"}, "ab", 2, true, 2},
        // The 255-byte limit.
        KeyCase{"Full255", {k255}, k255, 255, false, 0},
        KeyCase{"Char256Bells", {k255, "b"}, k255, 255, false, 1},
        KeyCase{"InsertIntoFullBells", {k255, kHome, kIns, "b"}, k255, 0, true, 1},
        KeyCase{"OverwriteInFullLine", {k255, kHome, "b"}, "b" + Repeat('a', 254), 1, false, 0},
        KeyCase{"RightAtEndOfFullBells", {k255, kRight}, k255, 255, false, 1},
        KeyCase{"TabAtEndOfFullBells", {k255, "\t"}, k255, 255, false, 1},
        KeyCase{"TabOverwritesUpToLimit",
                {k255, kEnd, kLeft, kLeft, kLeft, kLeft, kLeft, "\t"},
                Repeat('a', 250) + Repeat(' ', 5),
                255,
                false,
                1},
        KeyCase{"TabInsertsUpToLimit",
                {Repeat('a', 252), kHome, kIns, "\t"},
                "   " + Repeat('a', 252),
                3,
                true,
                1},
        KeyCase{"BackspaceMakesRoom", {k255, "\b", "b"}, Repeat('a', 254) + "b", 255, false, 0}));

// Insert mode is switched on first, so the last check shows that Enter itself turns it off.
TEST(LineEditor, EnterEndsTheLineAndInsertMode) {
  KeyRun run = Apply({"ab", kIns, "\r"});
  EXPECT_EQ(run.outcome, EditOutcome::Enter);
  EXPECT_EQ(run.editor.line, "ab");
  EXPECT_FALSE(run.editor.insertMode);
}

// The typed text must survive a break, because the caller may still need to know where the line
// ends on the screen.
TEST(LineEditor, CtrlCIsABreak) {
  KeyRun run = Apply({"ab", "\x03"});
  EXPECT_EQ(run.outcome, EditOutcome::Break);
  EXPECT_EQ(run.editor.line, "ab");
}

// Where the caller must start redrawing after one key.
struct ChangeCase {
  // Shown by PrintTo when a case fails.
  const char* name;
  std::string line;
  // The cursor position before the key, from 0 up to and including the line's length.
  std::size_t editIndex;
  std::string key;
  // Empty when the text did not change, even if the cursor moved; the caller then has nothing to
  // redraw.
  std::optional<std::size_t> firstChanged;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class LineEditorChanges : public testing::TestWithParam<ChangeCase> {};

TEST_P(LineEditorChanges, FirstChangedPosition) {
  const ChangeCase& c = GetParam();
  // Builds the state directly, always in overwrite mode, so the reported position depends on this
  // one key and not on a script before it.
  LineEditor editor{c.line, c.editIndex, false};
  EXPECT_EQ(ApplyKey(editor, c.key).firstChanged, c.firstChanged);
}

// Backspace at index 2 removes byte 1, so redrawing starts at 1, but at index 0 it deletes under
// the cursor and starts at 0. Right at the end of "ab" reports 2 because it types a blank there.
// Keys that find nothing to delete, and a character refused by a full line, report no change.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorChanges,
    testing::Values(
        ChangeCase{"Overwrite", "abc", 1, "X", 1}, ChangeCase{"Append", "abc", 3, "X", 3},
        ChangeCase{"CursorMove", "abc", 3, kLeft, std::nullopt},
        ChangeCase{"WordMove", "ab cd", 5, kCtrlLeft, std::nullopt},
        ChangeCase{"Backspace", "abc", 2, "\b", 1},
        ChangeCase{"BackspaceAtZero", "abc", 0, "\b", 0}, ChangeCase{"Del", "abc", 1, kDel, 1},
        ChangeCase{"DelAtEnd", "abc", 3, kDel, std::nullopt},
        ChangeCase{"CtrlEnd", "abc", 1, kCtrlEnd, 1},
        ChangeCase{"CtrlEndAtEnd", "abc", 3, kCtrlEnd, std::nullopt},
        ChangeCase{"Esc", "abc", 2, "\x1b", 0},
        ChangeCase{"EscOnEmpty", "", 0, "\x1b", std::nullopt},
        ChangeCase{"RightAtEnd", "ab", 2, kRight, 2}, ChangeCase{"Tab", "abcdef", 1, "\t", 1},
        ChangeCase{"CharIntoFullLine", k255, 255, "x", std::nullopt},
        ChangeCase{"Bell", "ab", 1, ExtendedKey(scan::kUp), std::nullopt}));

}  // namespace
}  // namespace sprintova::console
