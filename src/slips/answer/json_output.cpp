#include "slips/answer/json_output.hpp"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <numeric>
#include <optional>
#include <set>

#include "engine/estimate_fields.hpp"
#include "slips/answer/output_fields.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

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

}  // namespace sprintova::slips
