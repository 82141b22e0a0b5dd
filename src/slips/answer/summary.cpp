#include "slips/answer/summary.hpp"

#include <cmath>

#include "slips/answer/output_fields.hpp"
#include "slips/quote_text.hpp"

namespace sprintova::slips {

namespace {


std::string Mean(double sum, std::size_t count) {
  return NumberText(static_cast<float>(sum / static_cast<double>(count)));
}

}  // namespace

void AddToSummary(Summary& summary, const RowResult& row) {
  ++summary.rows;
  ++summary.byStatus[static_cast<std::size_t>(row.status)];
  if (row.atGridEdge) ++summary.atGridEdge;
  if (!ErrorsCounted(row)) return;
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    if (!row.errors[i]) continue;
    ErrorTally& tally = summary.errors[i];
    ++tally.count;
    tally.sum += static_cast<double>(*row.errors[i]);
    tally.absoluteSum += std::fabs(static_cast<double>(*row.errors[i]));
  }
}

std::size_t RowsWith(const Summary& summary, RowStatus status) {
  return summary.byStatus[static_cast<std::size_t>(status)];
}

std::vector<std::string> SummaryLines(const Summary& summary) {
  std::string counts = Counted(summary.rows, "row", "rows") + " read: ";
  for (RowStatus status :
       {RowStatus::Estimated, RowStatus::Refused, RowStatus::Missing, RowStatus::BadInput}) {
    if (status != RowStatus::Estimated) counts += ", ";
    counts += std::to_string(RowsWith(summary, status)) + " " + std::string(StatusText(status));
  }
  std::vector<std::string> lines{counts};
  if (summary.atGridEdge > 0)
    lines.push_back(Counted(summary.atGridEdge, "estimated row", "estimated rows") +
                    " fitted at the grid's edge, for times that call for a run outside the "
                    "model's range: trust them least; their errors are left out below");
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const ErrorTally& tally = summary.errors[i];
    if (tally.count == 0) continue;
    lines.push_back(ErrorColumnName(i) + ": " + Counted(tally.count, "value", "values") +
                    ", mean error " + Mean(tally.sum, tally.count) + ", mean absolute error " +
                    Mean(tally.absoluteSum, tally.count));
  }
  return lines;
}

}  // namespace sprintova::slips
