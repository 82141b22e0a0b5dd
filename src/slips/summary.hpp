#pragma once
// The account given on standard error at the end: how many rows got each
// answer, and for every err_ column with values how far off the estimates
// were.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "slips/columns.hpp"
#include "slips/row_estimate.hpp"

namespace sprintova::slips {

struct ErrorTally {
  std::size_t count = 0;
  double sum = 0, absoluteSum = 0;  // of singles, exact enough for any log
};

struct Summary {
  std::size_t rows = 0;
  std::array<std::size_t, 4> byStatus{};  // indexed by RowStatus
  std::array<ErrorTally, kRecognisedCount> errors{};
};

// Rows are added in input order, so the sums come out the same for any
// number of workers.
void AddToSummary(Summary& summary, const RowResult& row);

std::size_t RowsWith(const Summary& summary, RowStatus status);

// The lines of the account, without the program's name:
//   "4 rows read: 3 estimated, 0 refused, 1 missing, 0 bad input"
//   "err_60ft: 3 values, mean error 0.0123, mean absolute error 0.0345"
// Means are rounded to singles and written in the output's shortest form.
std::vector<std::string> SummaryLines(const Summary& summary);

}  // namespace sprintova::slips
