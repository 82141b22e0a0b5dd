#include "plot/title_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/text_metrics.hpp"

namespace sprintova::plot {
namespace {

constexpr double kPage = 800;
constexpr double kRoom = kPage - 20;  // less the margins

void ExpectFits(const Title& title) {
  for (const TextLine& line : title.lines) {
    EXPECT_LE(line.width, kRoom) << line.text;
    EXPECT_LE(TextWidth(line.text, line.style, TableAdvance), line.width + 1e-9) << line.text;
    EXPECT_EQ(line.centre, kPage / 2);
  }
}

TEST(FitTitle, OneLineWhenItFits) {
  const Title title = FitTitle("Row 1: 60 ft 1.50 s, 1/4 mile 10.00 s", {"2024-04-06", "York"},
                               kPage, TableAdvance);
  ASSERT_EQ(title.lines.size(), 1u);
  EXPECT_EQ(title.lines[0].text,
            "Row 1: 60 ft 1.50 s, 1/4 mile 10.00 s \u00B7 2024-04-06 \u00B7 York");
  EXPECT_EQ(title.lines[0].style.size, kTitleText.size);
  ExpectFits(title);
}

// The heading stays whole on the first line; the names share the second,
// the longest cut first, so that long names end up about as long.
TEST(FitTitle, NamesThatDoNotFitGoToASecondLineCutLongestFirst) {
  const std::string heading = "Row 12345: 1/8 mile 8.05 s, 1/4 mile 12.60 s";
  const std::vector<std::string> names = {"2024-05-04", std::string(70, 'a'), std::string(50, 'b'),
                                          "Pro Mod"};
  const Title title = FitTitle(heading, names, kPage, TableAdvance);
  ASSERT_EQ(title.lines.size(), 2u);
  EXPECT_EQ(title.lines[0].text, heading);
  EXPECT_GT(title.bottom, title.lines[1].baseline);
  ExpectFits(title);
  const std::string& rest = title.lines[1].text;
  EXPECT_EQ(rest.rfind("2024-05-04 \u00B7 a", 0), 0u) << rest;
  EXPECT_NE(rest.find(" \u00B7 Pro Mod"), std::string::npos) << rest;
  const auto run = [&](char c) {
    const std::size_t from = rest.find(c);
    return rest.find_first_not_of(c, from) - from;
  };
  EXPECT_LT(run('a'), 70u);
  EXPECT_LT(run('b'), 50u);
  EXPECT_LE(run('a') - run('b') + 1, 2u) << rest;  // within one character
  EXPECT_NE(rest.find(std::string(run('a'), 'a') + "\u2026"), std::string::npos);
}

TEST(FitTitle, NamesThatFindNoRoomAreLeftOut) {
  const std::vector<std::string> names(300, "Santa Pod Raceway");
  const Title title = FitTitle("Row 1", names, kPage, TableAdvance);
  ASSERT_EQ(title.lines.size(), 2u);
  ExpectFits(title);
  const std::string& rest = title.lines[1].text;
  EXPECT_EQ(rest.substr(rest.size() - 3), "\u2026");
  EXPECT_LT(rest.size(), 300u);
  // Names are left out only once each shown one is at its shortest: four
  // characters, then the ellipsis.
  const std::string separator = " \u00B7 ";
  std::size_t shown = 0;
  for (std::size_t at = 0; rest.compare(at, std::string::npos, "\u2026") != 0; ++shown) {
    const std::size_t end = rest.find(separator, at);
    ASSERT_NE(end, std::string::npos) << rest;
    EXPECT_EQ(rest.substr(at, end - at), "Sant\u2026");
    at = end + separator.size();
  }
  EXPECT_GT(shown, 1u);
}

// On a page too narrow for the heading, it is set smaller, never cut.
TEST(FitTitle, AHeadingWiderThanThePageIsSetSmaller) {
  const std::string heading =
      "Row 18446744073709551615: 1/8 mile 123456789 s, 1/4 mile 123456789 s";
  const Title title = FitTitle(heading, {"York"}, 300, TableAdvance);
  EXPECT_EQ(title.lines[0].text, heading);
  EXPECT_LT(title.lines[0].style.size, kTitleText.size);
  EXPECT_LE(title.lines[0].width, 280);
  EXPECT_NEAR(TextWidth(heading, title.lines[0].style, TableAdvance), title.lines[0].width, 1e-9);
}

}  // namespace
}  // namespace sprintova::plot
