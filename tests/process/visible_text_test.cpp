/*
 * Runs a table of byte strings through VisibleText and holds NeedsEscapes to the same table, so
 * that the two cannot disagree.
 */
#include "process/visible_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sprintova::process {
namespace {

struct Case {
  const char* why;
  std::string text;
  std::string shown;
};

TEST(VisibleText, ShowsWhatCouldControlATerminalAsEscapesAndLeavesTheRest) {
  // The explicit length 8 keeps the NUL inside the string, where a plain literal would end.
  // U+2029, U+202F, U+2065 and U+206A lie just outside the escaped ranges and must pass unchanged.
  const Case cases[] = {
      {"plain ASCII", "log 1.csv", "log 1.csv"},
      {"letters beyond ASCII", "Caf\xc3\xa9 \xe2\x88\x92", "Caf\xc3\xa9 \xe2\x88\x92"},
      {"line ends and tabs by name", "a\nb\rc\td", "a\\nb\\rc\\td"},
      {"other C0 controls and DEL", std::string("\x1b]2;x\x07\x00\x7f", 8),
       "\\x1b]2;x\\x07\\x00\\x7f"},
      {"C1 controls as UTF-8", "\xc2\x80\xc2\x9b\xc2\x9f", "\\u0080\\u009b\\u009f"},
      {"the bidirectional controls and their edges",
       "\xe2\x80\xa9\xe2\x80\xaa\xe2\x80\xae\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xa6\xe2\x81\xa9"
       "\xe2\x81\xaa",
       "\xe2\x80\xa9\\u202a\\u202e\xe2\x80\xaf\xe2\x81\xa5\\u2066\\u2069\xe2\x81\xaa"},
      {"bytes that are no UTF-8, each", "a\x9b\xff\xc3", "a\\x9b\\xff\\xc3"},
      {"an overlong form", "\xc0\xaf", "\\xc0\\xaf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisibleText(c.text), c.shown) << c.why;
    // No separate expectation is listed: escapes are needed exactly where the shown text differs.
    EXPECT_EQ(NeedsEscapes(c.text), c.text != c.shown) << c.why;
  }
}

}  // namespace
}  // namespace sprintova::process
