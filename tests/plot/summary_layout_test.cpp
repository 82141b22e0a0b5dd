#include "plot/summary_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sprintova::plot {
namespace {

// Fills in the count, the worst error and its row; the other two figures stay 0. The ranges are
// moved into the series first, so the loop must read series.ranges, not the emptied parameter.
ErrorSeries Series(Unit unit, std::vector<ErrorRange> ranges) {
  ErrorSeries series{"1/4 mile trap speed (err_1320mph)", unit, 0, 0, 0, std::move(ranges), 0, 0};
  for (const ErrorRange& r : series.ranges) {
    series.count += r.count;
    // Takes the end of the range farther from 0 and keeps its sign: -0.05 and 0.031 give -0.05.
    // When both are equally far, the high end wins.
    const double worst = std::fabs(r.low) > std::fabs(r.high) ? r.low : r.high;
    // Only a strictly greater error replaces the worst, so of equal ones the first row stays.
    if (std::fabs(worst) > std::fabs(series.worstError)) {
      series.worstError = worst;
      series.worstRow = r.firstRow;
    }
  }
  return series;
}

// Four rows, of which row 4 has no error at all and row 2 has none in mph, so the panels have to
// leave gaps.
SummaryPicture Picture() {
  SummaryPicture picture;
  picture.heading = "Estimate minus measured, row by row";
  picture.names = {"log.csv", "3 of 4 rows estimated"};
  picture.rows = 4;
  picture.series.push_back(
      Series(Unit::Seconds,
             {{1, 1, 0.022, 0.022, 1}, {2, 2, 0.002, 0.002, 1}, {3, 3, -0.042, -0.042, 1}}));
  picture.series.push_back(
      Series(Unit::Mph, {{1, 1, 1.1, 1.1, 1}, {3, 3, 10.5, 10.5, 1}}));  // all over: 0 still shown
  return picture;
}

TEST(LayOutSummary, APanelForEachSeriesOneAboveTheOther) {
  const SummaryLayout page = LayOutSummary(Picture(), TableAdvance);
  ASSERT_EQ(page.panels.size(), 2u);
  EXPECT_LE(page.title.bottom, page.panels[0].header.box.top);
  EXPECT_LE(page.panels[0].box.bottom(), page.panels[1].header.box.top);
  EXPECT_LE(page.panels[1].box.bottom() + 30, page.height);  // the row axis below
  SummaryPicture more = Picture();
  more.series.push_back(more.series[0]);
  EXPECT_GT(LayOutSummary(more, TableAdvance).height, page.height);
  for (const ErrorPanel& panel : page.panels) {
    EXPECT_EQ(panel.rows.low, 0);
    EXPECT_GE(panel.rows.high, 4);
    EXPECT_LE(panel.header.box.width, panel.box.width);
    EXPECT_EQ(panel.rows.step, 1);  // whole rows only
  }
  EXPECT_NE(page.panels[1].header.text.find("worst row 3: +10.5 mph"), std::string::npos)
      << page.panels[1].header.text;
}

// The line of no error is inside every panel, away from its edges, with
// every mark on the panel: a racer sees at once which rows are off, and
// which way.
TEST(LayOutSummary, EachRowsErrorAgainstTheLineOfNoError) {
  const SummaryPicture picture = Picture();
  const SummaryLayout page = LayOutSummary(picture, TableAdvance);
  for (std::size_t p = 0; p < page.panels.size(); ++p) {
    const ErrorPanel& panel = page.panels[p];
    const double zero = panel.Y(0);
    EXPECT_GT(zero, panel.box.top + 5);
    EXPECT_LT(zero, panel.box.bottom() - 5);
    EXPECT_NE(std::find(panel.error.ticks.begin(), panel.error.ticks.end(), 0.0),
              panel.error.ticks.end());
    const std::vector<ErrorRange>& ranges = picture.series[p].ranges;
    ASSERT_EQ(panel.marks.size(), ranges.size());
    for (std::size_t m = 0; m < ranges.size(); ++m) {
      const ErrorMark& mark = panel.marks[m];
      EXPECT_TRUE(mark.single);
      EXPECT_DOUBLE_EQ(mark.at.x, panel.X(ranges[m].firstRow));
      EXPECT_DOUBLE_EQ(mark.at.y, panel.Y(ranges[m].high));
      EXPECT_EQ(mark.at.y<zero, ranges[m].high> 0);  // above the line when over
      EXPECT_TRUE(Inside(Grown({mark.at.x, mark.at.y, 0, 0}, 6), panel.box));
    }
    EXPECT_DOUBLE_EQ(panel.worst.y, panel.Y(picture.series[p].worstError));
  }
}

TEST(LayOutSummary, RowsSharingAColumnAreABarFromTheLeastErrorToTheGreatest) {
  SummaryPicture picture = Picture();
  picture.rows = 20000;
  picture.series = {Series(Unit::Seconds, {{1, 29, -0.05, 0.031, 29}, {30, 58, -0.002, 0.1, 20}})};
  const SummaryLayout page = LayOutSummary(picture, TableAdvance);
  const ErrorPanel& panel = page.panels[0];
  ASSERT_EQ(panel.marks.size(), 2u);
  EXPECT_FALSE(panel.marks[0].single);
  EXPECT_DOUBLE_EQ(panel.marks[0].top, panel.Y(0.031));
  EXPECT_DOUBLE_EQ(panel.marks[0].bottom, panel.Y(-0.05));
  EXPECT_DOUBLE_EQ(panel.marks[1].at.x, panel.X(44));
  EXPECT_GE(panel.rows.step, 1000);
}

// The line of no error is a tick, never at an edge: a tick stands below 0
// and one above it, whichever side the errors fall on.
TEST(LayOutSummary, ErrorTicksAroundZeroOnEitherSideOfTheErrors) {
  const std::vector<ErrorRange> cases[] = {
      {{1, 1, 0.02, 0.05, 2}},    // all over
      {{1, 1, -0.05, -0.02, 2}},  // all under
      {{1, 1, -0.04, 0.02, 2}},   // both
      {{1, 1, 0, 0, 1}},          // none at all
  };
  for (const std::vector<ErrorRange>& ranges : cases) {
    SummaryPicture picture = Picture();
    picture.series = {Series(Unit::Seconds, ranges)};
    const SummaryLayout page = LayOutSummary(picture, TableAdvance);
    const Axis& axis = page.panels[0].error;
    EXPECT_EQ(std::count(axis.ticks.begin(), axis.ticks.end(), 0.0), 1) << ranges[0].low;
    EXPECT_LT(axis.ticks.front(), 0) << ranges[0].low;
    EXPECT_GT(axis.ticks.back(), 0) << ranges[0].low;
  }
}

// Ticks no finer than the labels write errors: a miss of 2 ms is read on
// a scale of thousandths, not of tenths of one.
TEST(LayOutSummary, ErrorTicksNoFinerThanTheLabels) {
  SummaryPicture picture = Picture();
  picture.series = {Series(Unit::Seconds, {{1, 1, -0.0019, -0.0019, 1}}),
                    Series(Unit::Mph, {{1, 1, -0.15, -0.15, 1}})};
  const SummaryLayout page = LayOutSummary(picture, TableAdvance);
  EXPECT_GE(page.panels[0].error.step, 0.001 - 1e-12);
  EXPECT_GE(page.panels[1].error.step, 0.1 - 1e-12);
  for (const ErrorPanel& panel : page.panels)
    EXPECT_TRUE(Inside(Grown({panel.worst.x, panel.worst.y, 0, 0}, kWorstRing), panel.box));
}

}  // namespace
}  // namespace sprintova::plot

namespace sprintova::plot {
namespace {

// Every time panel on one scale, so that 0.001 s does not look like 0.1 s;
// the speed panels on one of their own.
TEST(LayOutSummary, ThePanelsOfOneUnitShareTheirScale) {
  SummaryPicture picture = Picture();
  picture.series.push_back(Series(Unit::Seconds, {{1, 1, 0.001, 0.001, 1}}));
  picture.series.push_back(Series(Unit::Mph, {{2, 2, -30, -30, 1}}));
  const SummaryLayout page = LayOutSummary(picture, TableAdvance);
  ASSERT_EQ(page.panels.size(), 4u);
  EXPECT_EQ(page.panels[0].error.low, page.panels[2].error.low);
  EXPECT_EQ(page.panels[0].error.high, page.panels[2].error.high);
  EXPECT_EQ(page.panels[1].error.low, page.panels[3].error.low);
  EXPECT_LT(page.panels[1].error.low, -30);
  EXPECT_NE(page.panels[0].error.low, page.panels[1].error.low);
}

// Each single row's mark has its pair's number above it, on a log short
// enough to read them.
TEST(LayOutSummary, EachRowsMarkSaysItsPair) {
  SummaryPicture picture = Picture();
  picture.series[0].ranges[0].pair = 4;
  picture.series[0].ranges[2].pair = 5;
  const SummaryLayout page = LayOutSummary(picture, TableAdvance);
  const ErrorPanel& panel = page.panels[0];
  ASSERT_EQ(panel.pairTags.size(), 2u);
  EXPECT_EQ(panel.pairTags[0].text, "4");
  EXPECT_EQ(panel.pairTags[1].text, "5");
  EXPECT_LT(panel.pairTags[0].box.bottom(), panel.marks[0].at.y);
  EXPECT_NEAR(panel.pairTags[0].box.left + panel.pairTags[0].box.width / 2, panel.marks[0].at.x,
              0.01);
  picture.rows = kMostRowsWithPairs + 1;
  EXPECT_TRUE(LayOutSummary(picture, TableAdvance).panels[0].pairTags.empty());
}

}  // namespace
}  // namespace sprintova::plot
