/*
 * Gathers a log's layout, pair and format into one plan, and makes the output's text from it.
 * PlanLog comes first; the other functions only read the plan, so the header and the rows use the
 * same error columns.
 */
#include "slips/answer_text.hpp"

#include "slips/csv_output.hpp"
#include "slips/json_output.hpp"
#include "slips/output_fields.hpp"

namespace sprintova::slips {

LogPlan PlanLog(LogLayout layout, const engine::TimingPair* fixedPair, OutputFormat format) {
  LogPlan plan;
  plan.layout = std::move(layout);
  plan.fixedPair = fixedPair;
  plan.format = format;
  // Taken from plan.layout, since `layout` has already been moved from.
  plan.errorColumns = ErrorColumns(plan.layout, fixedPair);
  if (format == OutputFormat::Json)
    plan.jsonKeys = JsonInputKeys(plan.layout);
  else
    plan.csvAddedNames = AddedColumnNames(plan.layout.header, plan.errorColumns);
  return plan;
}

std::string OutputPrologue(const LogPlan& plan) {
  if (plan.format == OutputFormat::Json) return std::string(JsonPrologue());
  std::string header;
  AppendCsvHeader(header, plan.layout, plan.csvAddedNames);
  return header;
}

// A CSV output ends with its last row, so the row count matters to JSON alone.
std::string OutputEpilogue(const LogPlan& plan, std::size_t rows) {
  if (plan.format == OutputFormat::Json) return std::string(JsonEpilogue(rows));
  return {};
}

std::string RowText(const LogPlan& plan, std::size_t rowNumber, std::span<const std::string> cells,
                    const RowResult& row) {
  std::string text;
  if (plan.format == OutputFormat::Csv)
    AppendCsvRow(text, cells, row, plan.errorColumns);
  else
    AppendJsonRow(text, rowNumber, plan.layout, plan.jsonKeys, cells, row);
  return text;
}

}  // namespace sprintova::slips
