/*
 * Turns a log's answer into CSV, JSON or table text. The LogPlan constructor picks one format from
 * the options, and that format then gives the prologue, each row and the epilogue. Row converts
 * the figures to the answer's units before the chosen class appends them, so the classes write
 * figures as they get them. The CSV and JSON formats refer to the plan's own layout, so they must
 * not outlive it.
 */
#include "slips/answer/answer_text.hpp"

#include <utility>
#include <vector>

#include "slips/answer/csv_output.hpp"
#include "slips/answer/json_output.hpp"
#include "slips/answer/output_fields.hpp"

namespace sprintova::slips {

namespace {

class CsvAnswer final : public AnswerFormat {
 public:
  CsvAnswer(const LogLayout& layout, const Options& options, bool decimalComma,
            std::vector<std::size_t> errorColumns)
      : AnswerFormat(options.units),
        layout_(layout),
        delimiter_(options.delimiter),
        decimalComma_(decimalComma),
        errorColumns_(std::move(errorColumns)),
        addedNames_(AddedColumnNames(layout.header, errorColumns_, options.units)) {}

  std::string Prologue() const override {
    std::string header;
    AppendCsvHeader(header, layout_, addedNames_, delimiter_);
    return header;
  }

 private:
  // The row number goes unused: each CSV row ends its own line, so none depends on its place.
  void AppendRow(std::string& out, std::size_t, const RecordCells& cells,
                 const RowResult& row) const override {
    AppendCsvRow(out, cells, row, errorColumns_, delimiter_, decimalComma_);
  }

  const LogLayout& layout_;  // the plan's
  char delimiter_;  // the log's, and the answer's
  bool decimalComma_;
  std::vector<std::size_t> errorColumns_;
  // Built from errorColumns_, so it must stay declared after it; members are initialised in the
  // order of declaration.
  std::vector<std::string> addedNames_;
};

class JsonAnswer final : public AnswerFormat {
 public:
  JsonAnswer(const LogLayout& layout, Units units)
      : AnswerFormat(units), layout_(layout), keys_(JsonInputKeys(layout)) {}

  std::string Prologue() const override { return std::string(JsonPrologue()); }
  // The count matters because a JSON row ends without a line break: no rows give "]", otherwise a
  // line break comes first.
  std::string Epilogue(std::size_t rows) const override { return std::string(JsonEpilogue(rows)); }

 private:
  void AppendRow(std::string& out, std::size_t rowNumber, const RecordCells& cells,
                 const RowResult& row) const override {
    // The figures are already converted; the units are passed on for the names of the estimates
    // and errors.
    AppendJsonRow(out, rowNumber, layout_, keys_, cells, row, units());
  }

  const LogLayout& layout_;  // the plan's
  JsonKeys keys_;            // for the "input" objects
};

class TableAnswer final : public AnswerFormat {
 public:
  TableAnswer(TableLayout table, Units units, bool decimalComma)
      : AnswerFormat(units), table_(std::move(table)), decimalComma_(decimalComma) {
    // Overrides whatever units the given table had, so that they match those Row converts to.
    table_.units = units;
  }

  std::string Prologue() const override {
    std::string header;
    AppendTableHeader(header, table_);
    return header;
  }

 private:
  void AppendRow(std::string& out, std::size_t rowNumber, const RecordCells& cells,
                 const RowResult& row) const override {
    AppendTableRow(out, table_, rowNumber, cells, row, decimalComma_);
  }

  TableLayout table_;
  bool decimalComma_;
};

}  // namespace

std::string AnswerFormat::Row(std::size_t rowNumber, const RecordCells& cells,
                              const RowResult& answered) const {
  std::string text;
  AppendRow(text, rowNumber, cells, InUnits(answered, units_));
  return text;
}

std::string AnswerFormat::Epilogue(std::size_t) const { return {}; }

LogPlan::LogPlan(LogLayout planned, const Options& options, bool decimalComma, TableLayout table)
    : layout(std::move(planned)), fixedPair(options.pair), checks(options.checks) {
  // A ';' or a tab sets this, a ',' clears it. It is separate from the parameter, which governs
  // how the answer's numbers are written.
  layout.decimalComma = options.delimiter != ',';
  switch (options.format) {
    case OutputFormat::Csv:
      // Takes the member, not `planned`, which has been moved from and would not last.
      answer = std::make_unique<CsvAnswer>(layout, options, decimalComma,
                                           ErrorColumns(layout, fixedPair));
      break;
    case OutputFormat::Json:
      answer = std::make_unique<JsonAnswer>(layout, options.units);
      break;
    case OutputFormat::Table:
      answer = std::make_unique<TableAnswer>(std::move(table), options.units, decimalComma);
      break;
  }
}

}  // namespace sprintova::slips
