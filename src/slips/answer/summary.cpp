/*
 * Keeps running totals over the rows and turns them into the lines of the closing account.
 * AddToSummary takes one row at a time, and SummaryLines reads the totals without changing them.
 * Speed errors are summed in mph and only their means are converted, so rows must be added before
 * InUnits makes them metric.
 */
#include "slips/answer/summary.hpp"

#include <cmath>

#include "slips/answer/output_fields.hpp"
#include "slips/quote_text.hpp"

namespace sprintova::slips {

namespace {


// A mean of a column's errors, to a slip's places, in the unit asked for.
std::string Mean(double sum, std::size_t count, Measure measure, Units units, bool withSign) {
  // `count` must not be 0; SummaryLines skips empty tallies before it calls this.
  double mean = sum / static_cast<double>(count);
  if (measure == Measure::ElapsedTime) return RoundedText(mean, 3, withSign);
  if (units == Units::Metric) mean *= static_cast<double>(kKmPerMile);
  return RoundedText(mean, 2, withSign);
}

std::string_view UnitName(Measure measure, Units units) {
  if (measure == Measure::ElapsedTime) return "s";
  return units == Units::Metric ? "km/h" : "mph";
}

}  // namespace

void AddToSummary(Summary& summary, const RowResult& row) {
  ++summary.rows;
  // The status is used as an index unchecked, so a new RowStatus needs a larger `byStatus`.
  ++summary.byStatus[static_cast<std::size_t>(row.status)];
  if (row.calculation.fitAtGridEdge) ++summary.atGridEdge;
  // A row fitted at the grid's edge still counts in the totals above; just its errors are left
  // out.
  if (!ErrorsCounted(row)) return;
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    // Tests whether there is an error, not its size: an error of exactly 0 counts and pulls the
    // mean down.
    if (!row.errors[i]) continue;
    ErrorTally& tally = summary.errors[i];
    ++tally.count;
    tally.sum += static_cast<double>(*row.errors[i]);
    // Errors of +0.010 and -0.030 give a mean of -0.010 but an absolute mean of 0.020, which
    // opposite signs cannot cancel.
    tally.absoluteSum += std::fabs(static_cast<double>(*row.errors[i]));
  }
}

std::size_t RowsWith(const Summary& summary, RowStatus status) {
  return summary.byStatus[static_cast<std::size_t>(status)];
}

std::vector<std::string> SummaryLines(const Summary& summary, Units units) {
  std::string counts = Counted(summary.rows, "row", "rows") + " read: ";
  for (RowStatus status :
       {RowStatus::Estimated, RowStatus::Refused, RowStatus::Missing, RowStatus::BadInput}) {
    // Estimated leads the list, so it alone has no comma before it.
    if (status != RowStatus::Estimated) counts += ", ";
    counts += std::to_string(RowsWith(summary, status)) + " " + std::string(StatusText(status));
  }
  std::vector<std::string> lines{counts};
  if (summary.atGridEdge > 0)
    lines.push_back(Counted(summary.atGridEdge, "estimated row", "estimated rows") +
                    " fitted at the grid's edge, not counted below");
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const ErrorTally& tally = summary.errors[i];
    if (tally.count == 0) continue;
    const Measure measure = kRecognisedColumns[i].measure;
    lines.push_back(ErrorColumnName(i, units) + ": " + Counted(tally.count, "value", "values") +
                    ", mean " + Mean(tally.sum, tally.count, measure, units, true) +
                    " (absolute " + Mean(tally.absoluteSum, tally.count, measure, units, false) +
                    ") " + std::string(UnitName(measure, units)));
  }
  return lines;
}

}  // namespace sprintova::slips
