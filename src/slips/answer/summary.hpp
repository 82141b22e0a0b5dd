#pragma once
// The account given on standard error at the end: how many rows got each
// answer, how many of the estimated ones were fitted at the edge of the
// exponent grid, and for every err_ column with values how far off the
// other estimates were. A fit at the grid's edge is the model following a
// run it cannot, and its errors, which can be as large as the times
// themselves, are counted apart so that they do not hide what the others
// say.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "slips/log/columns.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

struct ErrorTally {
  std::size_t count = 0;
  double sum = 0, absoluteSum = 0;  // of singles, exact enough for any log
};

struct Summary {
  std::size_t rows = 0;
  std::array<std::size_t, 4> byStatus{};              // indexed by RowStatus
  std::size_t atGridEdge = 0;                         // estimated rows
  std::array<ErrorTally, kRecognisedCount> errors{};  // of the other estimated rows
};

// Whether a row's errors go into the means of the account and onto the
// picture of the log's errors: not those of a fit at the grid's edge.
inline bool ErrorsCounted(const RowResult& row) { return !row.calculation.fitAtGridEdge; }

// Rows are added in input order, so the sums come out the same for any
// number of workers.
void AddToSummary(Summary& summary, const RowResult& row);

std::size_t RowsWith(const Summary& summary, RowStatus status);

// The lines of the account, without the program's name, each short enough
// that with it a line keeps within 80 columns:
//   "4 rows read: 3 estimated, 0 refused, 1 missing, 0 bad input"
//   "1 estimated row fitted at the grid's edge, ..." (only when there is one)
//   "err_60ft: 2 values, mean +0.012 (absolute 0.035) s"
// Means of times to 3 places, of speeds to 2, as a slip prints them; the
// speeds in `units`.
std::vector<std::string> SummaryLines(const Summary& summary, Units units = Units::Imperial);

}  // namespace sprintova::slips
