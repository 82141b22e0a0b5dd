/*
 * Delivers rows one by one to a Summary and to LogErrors, then checks the picture that
 * SummaryPictureOf makes of the two. The summary supplies counts and means, the gathering the
 * ranges of errors to draw. Short logs are compared value by value, and a long one is checked
 * against errors worked out again from the rows.
 */
#include "slips/pictures/log_errors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sprintova::slips {
namespace {

// Places of the two columns, used alike in a row's errors, the summary's and the gathering's
// columns. Both names must be recognised, as the result is dereferenced unchecked.
const std::size_t k60 = *RecognisedIndex("60ft");
const std::size_t kTrap = *RecognisedIndex("1320mph");

RowResult Estimated(std::optional<float> sixty, std::optional<float> trap,
                    const char* pair = "660-1320") {
  RowResult row;
  row.status = RowStatus::Estimated;
  row.pair = PairNamed(pair);
  row.errors[k60] = sixty;
  row.errors[kTrap] = trap;
  return row;
}

// The rows as the program delivers them: into the account and the picture's
// gathering alike.
struct Delivered {
  // The gathering is told the number of rows before the first one comes.
  explicit Delivered(std::size_t rows) : errors{rows, {}} {}
  void Add(const RowResult& row) {
    // The summary must come first: it counts the row, and summary.rows is then this row's number,
    // starting at 1.
    AddToSummary(summary, row);
    AddToLogErrors(errors, summary.rows, row);
  }
  Summary summary;
  LogErrors errors;
};

TEST(SummaryPicture, NoneWhenNoRowHasAnError) {
  Delivered log(3);
  log.Add(Estimated(std::nullopt, std::nullopt));
  RowResult refused;
  refused.status = RowStatus::Refused;
  log.Add(refused);
  EXPECT_FALSE(SummaryPictureOf(log.errors, log.summary, "log.csv"));
}

TEST(SummaryPicture, ASeriesForEachColumnWithErrorsEachRowItsOwn) {
  Delivered log(4);
  log.Add(Estimated(0.022f, 1.1f));
  log.Add(Estimated(0.002f, std::nullopt));
  RowResult missing;
  // A row as constructed is not estimated and has no errors, but it still takes number 3, so the
  // next one is row 4.
  log.Add(missing);
  log.Add(Estimated(-0.042f, 10.5f, "660-660mph"));
  const std::optional<plot::SummaryPicture> picture =
      SummaryPictureOf(log.errors, log.summary, "log.csv");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->rows, 4);
  // Each row's mark says its pair, by a number the title explains.
  EXPECT_EQ(picture->names, (std::vector<std::string>{"log.csv", "3 of 4 rows estimated",
                                                      "pairs: 4 660-1320, 6 660-660mph"}));
  // The marks count pairs from 1, so number 4 is at index 3.
  EXPECT_EQ(picture->pairs[3], "660-1320");
  ASSERT_EQ(picture->series.size(), 2u);  // in the columns' order
  const plot::ErrorSeries& sixty = picture->series[0];
  EXPECT_EQ(sixty.name, "60 ft time (err_60ft)");
  EXPECT_EQ(sixty.unit, plot::Unit::Seconds);
  EXPECT_EQ(sixty.count, 3u);
  // Divided by the 3 rows that have this error, not by all 4. The mean is about -0.006, as signs
  // cancel, and the mean of absolute values 0.022.
  EXPECT_DOUBLE_EQ(sixty.mean, log.summary.errors[k60].sum / 3);
  EXPECT_DOUBLE_EQ(sixty.meanAbsolute, log.summary.errors[k60].absoluteSum / 3);
  ASSERT_EQ(sixty.ranges.size(), 3u);
  const double rows[] = {1, 2, 4};
  // Kept as float and widened when compared: 0.022f as a double is not 0.022, and the comparisons
  // below are exact.
  const float values[] = {0.022f, 0.002f, -0.042f};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sixty.ranges[i].firstRow, rows[i]);
    EXPECT_EQ(sixty.ranges[i].lastRow, rows[i]);
    EXPECT_EQ(sixty.ranges[i].low, static_cast<double>(values[i]));
    EXPECT_EQ(sixty.ranges[i].high, static_cast<double>(values[i]));
    EXPECT_EQ(sixty.ranges[i].count, 1u);
    EXPECT_EQ(sixty.ranges[i].pair, i < 2 ? 4u : 6u);
  }
  // The worst error is the one farthest from zero, and it keeps its sign: -0.042 beats 0.022.
  EXPECT_EQ(sixty.worstRow, 4);
  EXPECT_EQ(sixty.worstError, static_cast<double>(-0.042f));
  const plot::ErrorSeries& trap = picture->series[1];
  EXPECT_EQ(trap.name, "1/4 mile trap speed (err_1320mph)");
  EXPECT_EQ(trap.unit, plot::Unit::Mph);
  EXPECT_EQ(trap.worstRow, 4);
}

// A long log shares the picture's columns between rows: never more ranges
// than columns, each holding its rows' least and greatest error, in order
// and without a row left out.
TEST(SummaryPicture, ALongLogIsGatheredInBoundedRanges) {
  // A prime, so the rows cannot be shared out evenly between the columns.
  const std::size_t rows = 100003;
  Delivered log(rows);
  std::vector<float> all;
  for (std::size_t r = 1; r <= rows; ++r) {
    const float error = static_cast<float>(std::sin(static_cast<double>(r)) * 0.05);
    // Rows without an error are stored too, so that row r stays at index r - 1.
    all.push_back(error);
    log.Add(Estimated(r % 7 == 0 ? std::nullopt : std::optional<float>(error), std::nullopt));
  }
  const ColumnErrors& column = log.errors.columns[k60];
  ASSERT_LE(column.ranges.size(), plot::kErrorColumns);
  // The columns must also be put to use: gathering everything into a few wide ranges would pass
  // the check above.
  EXPECT_GE(column.ranges.size(), plot::kErrorColumns - 1);
  std::size_t counted = 0;
  double previousLast = 0;
  for (const plot::ErrorRange& range : column.ranges) {
    // Strictly greater, so no row lies in two ranges.
    EXPECT_GT(range.firstRow, previousLast);
    previousLast = range.lastRow;
    // The errors stay within 0.05 of zero, so the first row with one replaces both values.
    float low = 1, high = -1;
    const auto first = static_cast<std::size_t>(range.firstRow);
    for (std::size_t r = first; r <= static_cast<std::size_t>(range.lastRow); ++r) {
      if (r % 7 == 0) continue;
      low = std::min(low, all[r - 1]);
      high = std::max(high, all[r - 1]);
    }
    EXPECT_EQ(range.low, static_cast<double>(low));
    EXPECT_EQ(range.high, static_cast<double>(high));
    counted += range.count;
  }
  // 100003 / 7 is 14286 in whole numbers, which leaves 85717 rows with an error.
  EXPECT_EQ(counted, rows - rows / 7);
  // 100003 is one more than a multiple of 7, so the last row has an error and must end the last
  // range.
  EXPECT_EQ(column.ranges.back().lastRow, static_cast<double>(rows));
}

}  // namespace
}  // namespace sprintova::slips
