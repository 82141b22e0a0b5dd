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

}  // namespace
}  // namespace sprintova::slips
