#include "slips/answer/answer_formats.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <set>
#include <type_traits>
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
  // Room for it all at once: a header of millions of columns would
  // otherwise stand in memory twice while its text grows.
  std::size_t bytes = out.size() + layout.header.size();
  for (std::string_view cell : layout.header) bytes += cell.size();
  for (const std::string& name : addedNames) bytes += 1 + name.size();
  out.reserve(bytes);
  for (std::size_t i = 0; i < layout.header.size(); ++i) {
    if (i > 0) out += delimiter;
    AppendCsvField(out, layout.header[i], delimiter);
  }
  // A log always has a header cell, so every added name follows a delimiter.
  for (const std::string& name : addedNames) AppendSeparated(out, name, delimiter);
  out += '\n';
}

void AppendCsvRow(std::string& out, const RecordCells& cells, const RowResult& row,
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
  // Closed only when the object was written whole: a text that could not
  // grow (out of memory) leaves a failure on its way out, and closing it
  // then would end the process.
  ~ObjectWriter() noexcept(false) {
    if (std::uncaught_exceptions() == uncaught_) out_ += '}';
  }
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
  int uncaught_ = std::uncaught_exceptions();
};

std::optional<std::size_t> RecognisedAt(const LogLayout& layout, std::size_t column) {
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (layout.inputColumn[i] == column) return i;
  return std::nullopt;
}

void AppendInput(std::string& out, const LogLayout& layout, const JsonKeys& inputKeys,
                 const RecordCells& cells, const RowResult& row) {
  ObjectWriter input(out);
  auto renamed = inputKeys.renamed.begin();
  for (std::size_t column = 0; column < cells.size(); ++column) {
    while (renamed != inputKeys.renamed.end() && renamed->first < column) ++renamed;
    const std::string_view key = renamed != inputKeys.renamed.end() && renamed->first == column
                                     ? std::string_view(renamed->second)
                                     : layout.header[column];
    const std::optional<std::size_t> recognised = RecognisedAt(layout, column);
    if (!recognised) {
      input.String(key, cells[column]);
      continue;
    }
    const CellReading& reading = row.readings[*recognised];
    switch (reading.kind) {
      case CellReading::Kind::Number:
        input.Number(key, reading.asWritten);
        break;
      case CellReading::Kind::Absent:
        input.Member(key) += "null";
        break;
      case CellReading::Kind::Unreadable:
        input.String(key, cells[column]);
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

JsonKeys JsonInputKeys(const LogLayout& layout) {
  const RecordCells& header = layout.header;
  // The names as they will read: a name of ASCII alone reads as itself, and
  // so does any name that is UTF-8; the few others are held as they read.
  std::vector<std::pair<std::size_t, std::string>> readAnew;
  for (std::size_t column = 0; column < header.size(); ++column) {
    const std::string_view name = header[column];
    if (std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; })) continue;
    if (std::string read = AsJsonReadsIt(name); read != name)
      readAnew.emplace_back(column, std::move(read));
  }
  const auto read = [&](std::uint32_t column) -> std::string_view {
    const auto anew = std::lower_bound(
        readAnew.begin(), readAnew.end(), column,
        [](const auto& held, std::size_t c) { return held.first < c; });
    return anew != readAnew.end() && anew->first == column ? std::string_view(anew->second)
                                                           : header[column];
  };
  // The columns in the order of their keys, the first of equal keys first:
  // each key's first column keeps it, the others are repeats. Sorted, not
  // hashed, so that a header of millions of names costs 4 bytes a name
  // here, while the keys are found; the names taken are looked up in the
  // same order.
  std::vector<std::uint32_t> order(header.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return read(a) < read(b); });
  std::vector<bool> repeated(header.size(), false);
  for (std::size_t i = 1; i < order.size(); ++i)
    if (read(order[i]) == read(order[i - 1])) repeated[order[i]] = true;
  TakenNames taken([&](std::string_view name) {
    return std::binary_search(order.begin(), order.end(), name, [&](const auto& a, const auto& b) {
      if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string_view>)
        return a < read(b);
      else
        return read(a) < b;
    });
  });
  JsonKeys keys;
  for (std::size_t column = 0; column < header.size(); ++column)
    if (repeated[column])
      keys.renamed.emplace_back(column, UntakenName(taken, read(static_cast<std::uint32_t>(column)),
                                                    "#", column + 1));
  return keys;
}

std::string_view JsonPrologue() { return "[\n"; }

void AppendJsonRow(std::string& out, std::size_t rowNumber, const LogLayout& layout,
                   const JsonKeys& inputKeys, const RecordCells& cells, const RowResult& row,
                   Units units) {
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
  void AppendRow(std::string& out, std::size_t, const RecordCells& cells,
                 const RowResult& row) const override {
    AppendCsvRow(out, cells, row, errorColumns_, delimiter_, decimalComma_);
  }

  const LogLayout& layout_;  // the plan's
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
  void AppendRow(std::string& out, std::size_t rowNumber, const RecordCells& cells,
                 const RowResult& row) const override {
    AppendJsonRow(out, rowNumber, layout_, keys_, cells, row, units());
  }

  const LogLayout& layout_;  // the plan's
  JsonKeys keys_;            // for the "input" objects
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

LogPlan::LogPlan(LogLayout planned, const Options& options, bool decimalComma, std::size_t rows,
                 std::size_t answerColumns)
    : layout(std::move(planned)), fixedPair(options.pair), checks(options.checks) {
  layout.decimalComma = options.delimiter != ',';
  switch (options.format) {
    case OutputFormat::Csv:
      answer = std::make_unique<CsvAnswer>(layout, options, decimalComma,
                                           ErrorColumns(layout, fixedPair));
      break;
    case OutputFormat::Json:
      answer = std::make_unique<JsonAnswer>(layout, options.units);
      break;
    case OutputFormat::Table:
      answer = std::make_unique<TableAnswer>(LayTable(layout, rows, answerColumns), options.units,
                                             decimalComma);
      break;
  }
}

}  // namespace sprintova::slips
