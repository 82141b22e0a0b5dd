#include "plot/text_metrics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace sprintova::plot {
namespace {

TEST(TextMetrics, CutsAtCharactersAndKeepsToTheWidth) {
  EXPECT_EQ(CharacterCount("Caf\u00E9 \u00B7 \u2026"), 8u);
  EXPECT_EQ(Shortened("Caf\u00E9 au lait", 4), "Caf\u00E9\u2026");
  EXPECT_EQ(Shortened("Drag Racing", 5), "Drag\u2026");  // no blank before the ellipsis
  EXPECT_EQ(Shortened("York", 4), "York");
  for (double width : {0.0, 20.0, 33.0, 60.0}) {
    const std::string cut =
        CutToWidth("\u00C6r\u00F8sk\u00F8bing Raceway", width, kLabelText, TableAdvance);
    EXPECT_LE(TextWidth(cut, kLabelText, TableAdvance),
              std::max(width, TextWidth("\u2026", kLabelText, TableAdvance)));
    EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
  }
  EXPECT_EQ(CutToWidth("York", 100, kLabelText, TableAdvance), "York");
  // Latin letters of European names as wide as the font has them; bold is
  // wider, and so is any character the table does not hold.
  EXPECT_DOUBLE_EQ(TextWidth("Zo\u00EB \u0160", kLabelText, TableAdvance),
                   TextWidth("Zoe S", kLabelText, TableAdvance));
  EXPECT_GT(TextWidth("Row", kTitleText, TableAdvance),
            TextWidth("Row", {15, false}, TableAdvance));
  EXPECT_GE(TextWidth("\u4E2D", kLabelText, TableAdvance),
            TextWidth("W", kLabelText, TableAdvance));
  EXPECT_DOUBLE_EQ(TextWidth("\xff", kLabelText, TableAdvance),
                   TextWidth("\uFFFD", kLabelText, TableAdvance));
}

}  // namespace
}  // namespace sprintova::plot
