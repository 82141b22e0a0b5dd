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
                "err_60ft: 3 values, mean error -0.125, mean absolute error 0.375",
                "err_1320mph: 1 value, mean error -2, mean absolute error 2",
            }));
  EXPECT_EQ(RowsWith(summary, RowStatus::BadInput), 1u);
}

TEST(Summary, CountsFitsAtTheGridsEdgeAndLeavesTheirErrorsOutOfTheMeans) {
  Summary summary;
  RowResult edge = Row(RowStatus::Estimated, 178.5f);
  edge.atGridEdge = true;
  for (const RowResult& row : {Row(RowStatus::Estimated, 0.25f), edge, edge})
    AddToSummary(summary, row);
  EXPECT_EQ(SummaryLines(summary),
            (std::vector<std::string>{
                "3 rows read: 3 estimated, 0 refused, 0 missing, 0 bad input",
                "2 estimated rows fitted at the grid's edge, for times that call for a run "
                "outside the model's range: trust them least; their errors are left out below",
                "err_60ft: 1 value, mean error 0.25, mean absolute error 0.25",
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
  EXPECT_EQ(SummaryLines(summary)[1],
            "err_60ft: 3 values, mean error 0.33333334, mean absolute error 66666668");
}

}  // namespace
}  // namespace sprintova::slips
