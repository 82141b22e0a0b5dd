#include "slips/quote_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sprintova::slips {
namespace {

TEST(QuoteForMessage, KeepsAMessageOnOneShortLine) {
  EXPECT_EQ(QuoteForMessage("1.5x"), "\"1.5x\"");
  EXPECT_EQ(QuoteForMessage(""), "\"\"");
  EXPECT_EQ(QuoteForMessage("two\nlines\t\x7f"), "\"two\\nlines\\t\\x7f\"");
  EXPECT_EQ(QuoteForMessage(std::string(1 << 20, 'x')), "\"" + std::string(40, 'x') + "\"...");
  // A cut never splits a character: the e-acute straddling byte 40 goes whole.
  const std::string accented = std::string(39, 'x') + "\xC3\xA9" + "yz";
  EXPECT_EQ(QuoteForMessage(accented), "\"" + std::string(39, 'x') + "\"...");
  EXPECT_EQ(QuoteForMessage(std::string(40, 'x')), "\"" + std::string(40, 'x') + "\"");
}

// What a terminal line of `columns` shows of a note: wide characters take
// two columns, combining ones none, so that the line never wraps.
TEST(CutToColumns, CutsByTheColumnsATerminalGives) {
  struct Case {
    const char* text;
    std::size_t columns;
    const char* shown;
  };
  const Case kCases[] = {
      {"lane 2", 6, "lane 2"},
      {"lane 2 fast", 8, "lane ..."},
      {"\u65e5\u672c\u8a9e", 6, "\u65e5\u672c\u8a9e"},        // three wide: six columns
      {"\u65e5\u672c\u8a9e\u306e\u30e1\u30e2", 8, "\u65e5\u672c..."},  // 12 columns into 8
      {"\u65e5\u672c\u8a9e\u306e", 7, "\u65e5\u672c..."},     // never half a wide one
      {"e\u0301te\u0301", 4, "e\u0301te\u0301"},              // four characters, three columns
      {"ab\xff\xfe", 4, "ab\xff\xfe"},                        // a stray byte takes one
      {"abcdef", 2, ".."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CutToColumns(c.text, c.columns), c.shown);
  }
}

}  // namespace
}  // namespace sprintova::slips
