#include "slips/answer/summary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprintova::slips {
namespace {

RowResult Row(RowStatus status, std::optional<float> error60 = std::nullopt,
              std::optional<float> error1320mph = std::nullopt) {
  RowResult row;
  row.status = status;
  row.errors[0] = error60;
  row.errors[6] = error1320mph;
  return row;
}

TEST(Summary, CountsEveryAnswerAndAveragesEachErrorColumn) {
  Summary summary;
  for (const RowResult& row :
       {Row(RowStatus::Estimated, 0.25f, -2.0f), Row(RowStatus::Estimated, -0.75f),
        Row(RowStatus::Refused), Row(RowStatus::BadInput), Row(RowStatus::Estimated, 0.125f),
        Row(RowStatus::Missing), Row(RowStatus::Refused)})
    AddToSummary(summary, row);
  EXPECT_EQ(SummaryLines(summary),
            (std::vector<std::string>{
                "7 rows read: 3 estimated, 2 refused, 1 missing, 1 bad input",
                "err_60ft: 3 values, mean -0.125 (absolute 0.375) s",
                "err_1320mph: 1 value, mean -2.00 (absolute 2.00) mph",
            }));
  EXPECT_EQ(RowsWith(summary, RowStatus::BadInput), 1u);
}

TEST(Summary, CountsFitsAtTheGridsEdgeAndLeavesTheirErrorsOutOfTheMeans) {
  Summary summary;
  RowResult edge = Row(RowStatus::Estimated, 178.5f);
  edge.calculation.fitAtGridEdge = true;
  for (const RowResult& row : {Row(RowStatus::Estimated, 0.25f), edge, edge})
    AddToSummary(summary, row);
  EXPECT_EQ(SummaryLines(summary),
            (std::vector<std::string>{
                "3 rows read: 3 estimated, 0 refused, 0 missing, 0 bad input",
                "2 estimated rows fitted at the grid's edge, not counted below",
                "err_60ft: 1 value, mean +0.250 (absolute 0.250) s",
            }));
}

TEST(Summary, AnEmptyLogHasOnlyItsCounts) {
  EXPECT_EQ(
      SummaryLines(Summary{}),
      (std::vector<std::string>{"0 rows read: 0 estimated, 0 refused, 0 missing, 0 bad input"}));
}

TEST(Summary, SumsDoNotLoseSmallErrorsBesideLargeOnes) {
  // In singles 1e8 + 1 is 1e8, and the mean error would come out 0.
  Summary summary;
  for (float error : {1e8f, 1.0f, -1e8f}) AddToSummary(summary, Row(RowStatus::Estimated, error));
  EXPECT_EQ(SummaryLines(summary)[1], "err_60ft: 3 values, mean +0.333 (absolute 66666667.000) s");
}

// Seconds to 3 places and speeds to 2, no minus sign on a mean that rounds
// to 0, speeds in km/h where asked; with the program's name before it, a
// mean's line of a log of 99,999 rows with errors of two digits keeps
// within 80 columns.
TEST(Summary, WritesMeansAsASlipDoesWithinEightyColumns) {
  Summary summary;
  for (int i = 0; i < 99999; ++i)
    AddToSummary(summary, Row(RowStatus::Estimated, i % 2 ? -0.0001f : 0.0001f, -62.1f));
  const std::vector<std::string> metric = SummaryLines(summary, Units::Metric);
  EXPECT_EQ(metric[1], "err_60ft: 99999 values, mean 0.000 (absolute 0.000) s");
  EXPECT_EQ(metric[2], "err_1320kmh: 99999 values, mean -99.94 (absolute 99.94) km/h");
  for (std::size_t i = 1; i < metric.size(); ++i)
    EXPECT_LE(std::string("sprintova-slips: ").size() + metric[i].size(), 80u) << metric[i];
}

}  // namespace
}  // namespace sprintova::slips
