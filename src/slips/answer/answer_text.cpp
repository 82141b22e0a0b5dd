#include "slips/answer/answer_text.hpp"

#include "slips/answer/csv_output.hpp"
#include "slips/answer/json_output.hpp"
#include "slips/answer/output_fields.hpp"

namespace sprintova::slips {

LogPlan PlanLog(LogLayout layout, const Options& options, TableLayout table) {
  LogPlan plan;
  plan.layout = std::move(layout);
  plan.fixedPair = options.pair;
  plan.checks = options.checks;
  plan.format = options.format;
  plan.delimiter = options.delimiter;
  plan.units = options.units;
  plan.layout.decimalComma = options.delimiter != ',';
  plan.errorColumns = ErrorColumns(plan.layout, plan.fixedPair);
  if (plan.format == OutputFormat::Json) plan.jsonKeys = JsonInputKeys(plan.layout);
  if (plan.format == OutputFormat::Csv)
    plan.csvAddedNames = AddedColumnNames(plan.layout.header, plan.errorColumns, plan.units);
  plan.table = table;
  plan.table.units = options.units;
  return plan;
}

std::string OutputPrologue(const LogPlan& plan) {
  std::string header;
  switch (plan.format) {
    case OutputFormat::Csv:
      AppendCsvHeader(header, plan.layout, plan.csvAddedNames, plan.delimiter);
      break;
    case OutputFormat::Json:
      header = JsonPrologue();
      break;
    case OutputFormat::Table:
      AppendTableHeader(header, plan.table);
      break;
  }
  return header;
}

std::string OutputEpilogue(const LogPlan& plan, std::size_t rows) {
  if (plan.format == OutputFormat::Json) return std::string(JsonEpilogue(rows));
  return {};
}

std::string RowText(const LogPlan& plan, std::size_t rowNumber, std::span<const std::string> cells,
                    const RowResult& answered) {
  const RowResult row = InUnits(answered, plan.units);
  std::string text;
  switch (plan.format) {
    case OutputFormat::Csv:
      AppendCsvRow(text, cells, row, plan.errorColumns, plan.delimiter, plan.decimalComma);
      break;
    case OutputFormat::Json:
      AppendJsonRow(text, rowNumber, plan.layout, plan.jsonKeys, cells, row, plan.units);
      break;
    case OutputFormat::Table:
      AppendTableRow(text, plan.table, rowNumber, cells, row, plan.decimalComma);
      break;
  }
  return text;
}

}  // namespace sprintova::slips
