#include "slips/answer/answer_formats.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/estimate_fields.hpp"
#include "slips/answer/output_fields.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

// The CSV form.

namespace {

bool NeedsQuotes(std::string_view field, char delimiter) {
  if (field.empty()) return false;
  const char special[] = {delimiter, '"', '\r', '\n'};
  if (field.find_first_of(std::string_view(special, std::size(special))) != std::string_view::npos)
    return true;
  return IsBlank(field.front()) || IsBlank(field.back());
}

void AppendSeparated(std::string& out, std::string_view field, char delimiter) {
  out += delimiter;
  AppendCsvField(out, field, delimiter);
}

// A number is quoted like any other field where the delimiter is one of
// its characters (`-d -`, `-d .`, `-d +`): its row would have more fields
// than the header.
void AppendNumberField(std::string& out, bool present, float value, char delimiter,
                       bool decimalComma) {
  out += delimiter;
  if (!present) return;
  const std::size_t start = out.size();
  AppendNumber(out, value);
  if (decimalComma)
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '.', ',');
  if (out.find(delimiter, start) == std::string::npos) return;
  out.insert(start, 1, '"');
  out += '"';
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view field, char delimiter) {
  if (!NeedsQuotes(field, delimiter)) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsvHeader(std::string& out, const LogLayout& layout,
                     const std::vector<std::string>& addedNames, char delimiter) {
  for (std::size_t i = 0; i < layout.header.size(); ++i) {
    if (i > 0) out += delimiter;
    AppendCsvField(out, layout.header[i], delimiter);
  }
  // A log always has a header cell, so every added name follows a delimiter.
  for (const std::string& name : addedNames) AppendSeparated(out, name, delimiter);
  out += '\n';
}

void AppendCsvRow(std::string& out, std::span<const std::string> cells, const RowResult& row,
                  const std::vector<std::size_t>& errorColumns, char delimiter, bool decimalComma) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += delimiter;
    AppendCsvField(out, cells[i], delimiter);
  }
  AppendSeparated(out, row.pair != nullptr ? PairName(*row.pair) : "", delimiter);
  AppendSeparated(out, StatusText(row.status), delimiter);
  AppendSeparated(out, row.note, delimiter);
  for (std::size_t k = 0; k < engine::kEstimateCount; ++k)
    AppendNumberField(out, row.calculation.written.test(k),
                      row.calculation.estimates.*engine::kEstimateFields[k].field, delimiter,
                      decimalComma);
  AppendNumberField(out, row.ratio.has_value(), row.ratio.value_or(0), delimiter, decimalComma);
  AppendNumberField(out, row.fitMiss.has_value(), row.fitMiss.value_or(0), delimiter, decimalComma);
  for (std::size_t recognised : errorColumns) {
    const std::optional<float>& error = row.errors[recognised];
    AppendNumberField(out, error.has_value(), error.value_or(0), delimiter, decimalComma);
  }
  out += '\n';
}

// The JSON form.

namespace {

// Builds one object member by member.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
  ~ObjectWriter() { out_ += '}'; }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  // Writes the member's name; its value follows.
  std::string& Member(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    AppendJsonString(out_, name);
    out_ += ':';
    return out_;
  }
  void String(std::string_view name, std::string_view value) {
    AppendJsonString(Member(name), value);
  }
  void Number(std::string_view name, float value) { AppendNumber(Member(name), value); }

 private:
  std::string& out_;
  bool first_ = true;
};

std::optional<std::size_t> RecognisedAt(const LogLayout& layout, std::size_t column) {
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (layout.inputColumn[i] == column) return i;
  return std::nullopt;
}

void AppendInput(std::string& out, const LogLayout& layout,
                 const std::vector<std::string>& inputKeys, std::span<const std::string> cells,
                 const RowResult& row) {
  ObjectWriter input(out);
  for (std::size_t column = 0; column < cells.size(); ++column) {
    const std::optional<std::size_t> recognised = RecognisedAt(layout, column);
    if (!recognised) {
      input.String(inputKeys[column], cells[column]);
      continue;
    }
    const CellReading& reading = row.readings[*recognised];
    switch (reading.kind) {
      case CellReading::Kind::Number:
        input.Number(inputKeys[column], reading.asWritten);
        break;
      case CellReading::Kind::Absent:
        input.Member(inputKeys[column]) += "null";
        break;
      case CellReading::Kind::Unreadable:
        input.String(inputKeys[column], cells[column]);
        break;
    }
  }
}

void AppendEstimates(std::string& out, const RowResult& row, Units units) {
  ObjectWriter estimates(out);
  const std::vector<std::string>& names = EstimateColumnNames(units);
  for (std::size_t k = 0; k < engine::kEstimateCount; ++k)
    if (row.calculation.written.test(k))
      estimates.Number(names[k], row.calculation.estimates.*engine::kEstimateFields[k].field);
  if (row.ratio) estimates.Number(names.back(), *row.ratio);
}

void AppendErrors(std::string& out, const RowResult& row, Units units) {
  ObjectWriter errors(out);
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (row.errors[i]) errors.Number(ErrorColumnName(i, units), *row.errors[i]);
}

// A text as a JSON reader gets it back from AppendJsonString.
std::string AsJsonReadsIt(std::string_view text) {
  std::string written;
  AppendJsonString(written, text);
  return nlohmann::json::parse(written).get<std::string>();
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += nlohmann::json(std::string(text))
             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<std::string> JsonInputKeys(const LogLayout& layout) {
  // The names as they will read, every column's own name taken first, then
  // the repeated ones given names of their own.
  std::vector<std::string> keys;
  keys.reserve(layout.header.size());
  for (const std::string& name : layout.header) keys.push_back(AsJsonReadsIt(name));
  // The columns in the order of their keys, the first of equal keys first:
  // each key's first column keeps it, the others are repeats. Sorted, not
  // hashed, so that a header of millions of names costs 8 bytes a name
  // here, and 16 in the views of the first ones, which stay put: giving a
  // repeat a new name changes none of them.
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<bool> repeated(keys.size(), false);
  std::vector<std::string_view> firsts;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && keys[order[i]] == keys[order[i - 1]])
      repeated[order[i]] = true;
    else
      firsts.push_back(keys[order[i]]);
  }
  order = {};
  TakenNames taken(std::move(firsts));
  for (std::size_t column = 0; column < keys.size(); ++column)
    if (repeated[column]) keys[column] = UntakenName(taken, keys[column], "#", column + 1);
  return keys;
}

std::string_view JsonPrologue() { return "[\n"; }

void AppendJsonRow(std::string& out, std::size_t rowNumber, const LogLayout& layout,
                   const std::vector<std::string>& inputKeys, std::span<const std::string> cells,
                   const RowResult& row, Units units) {
  if (rowNumber > 1) out += ",\n";
  ObjectWriter object(out);
  object.Member("row") += std::to_string(rowNumber);
  if (row.pair != nullptr)
    object.String("pair", PairName(*row.pair));
  else
    object.Member("pair") += "null";
  object.String("status", StatusText(row.status));
  object.String("note", row.note);
  AppendInput(object.Member("input"), layout, inputKeys, cells, row);
  AppendEstimates(object.Member("estimates"), row, units);
  if (row.fitMiss)
    object.Number("fit_miss", *row.fitMiss);
  else
    object.Member("fit_miss") += "null";
  AppendErrors(object.Member("errors"), row, units);
}

std::string_view JsonEpilogue(std::size_t rows) { return rows == 0 ? "]\n" : "\n]\n"; }

// The formats as the run sees them.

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
  void AppendRow(std::string& out, std::size_t, std::span<const std::string> cells,
                 const RowResult& row) const override {
    AppendCsvRow(out, cells, row, errorColumns_, delimiter_, decimalComma_);
  }

  LogLayout layout_;
  char delimiter_;  // the log's, and the answer's
  bool decimalComma_;
  std::vector<std::size_t> errorColumns_;
  std::vector<std::string> addedNames_;
};

class JsonAnswer final : public AnswerFormat {
 public:
  JsonAnswer(const LogLayout& layout, Units units)
      : AnswerFormat(units), layout_(layout), keys_(JsonInputKeys(layout)) {}

  std::string Prologue() const override { return std::string(JsonPrologue()); }
  std::string Epilogue(std::size_t rows) const override { return std::string(JsonEpilogue(rows)); }

 private:
  void AppendRow(std::string& out, std::size_t rowNumber, std::span<const std::string> cells,
                 const RowResult& row) const override {
    AppendJsonRow(out, rowNumber, layout_, keys_, cells, row, units());
  }

  LogLayout layout_;
  std::vector<std::string> keys_;  // for the "input" objects
};

class TableAnswer final : public AnswerFormat {
 public:
  TableAnswer(TableLayout table, Units units, bool decimalComma)
      : AnswerFormat(units), table_(std::move(table)), decimalComma_(decimalComma) {
    table_.units = units;
  }

  std::string Prologue() const override {
    std::string header;
    AppendTableHeader(header, table_);
    return header;
  }

 private:
  void AppendRow(std::string& out, std::size_t rowNumber, std::span<const std::string> cells,
                 const RowResult& row) const override {
    AppendTableRow(out, table_, rowNumber, cells, row, decimalComma_);
  }

  TableLayout table_;
  bool decimalComma_;
};

}  // namespace

std::string AnswerFormat::Row(std::size_t rowNumber, std::span<const std::string> cells,
                              const RowResult& answered) const {
  std::string text;
  AppendRow(text, rowNumber, cells, InUnits(answered, units_));
  return text;
}

std::string AnswerFormat::Epilogue(std::size_t) const { return {}; }

LogPlan PlanLog(LogLayout layout, const Options& options, bool decimalComma, std::size_t rows,
                std::size_t answerColumns) {
  LogPlan plan;
  plan.layout = std::move(layout);
  plan.fixedPair = options.pair;
  plan.checks = options.checks;
  plan.layout.decimalComma = options.delimiter != ',';
  switch (options.format) {
    case OutputFormat::Csv:
      plan.answer = std::make_unique<CsvAnswer>(plan.layout, options, decimalComma,
                                                ErrorColumns(plan.layout, plan.fixedPair));
      break;
    case OutputFormat::Json:
      plan.answer = std::make_unique<JsonAnswer>(plan.layout, options.units);
      break;
    case OutputFormat::Table:
      plan.answer = std::make_unique<TableAnswer>(LayTable(plan.layout, rows, answerColumns),
                                                  options.units, decimalComma);
      break;
  }
  return plan;
}

}  // namespace sprintova::slips
