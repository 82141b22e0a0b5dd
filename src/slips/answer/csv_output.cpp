#include "slips/answer/csv_output.hpp"

#include <algorithm>

#include "engine/estimate_fields.hpp"
#include "slips/answer/output_fields.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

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
                  const std::vector<std::size_t>& errorColumns, char delimiter,
                  bool decimalComma) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += delimiter;
    AppendCsvField(out, cells[i], delimiter);
  }
  AppendSeparated(out, row.pair != nullptr ? PairName(*row.pair) : "", delimiter);
  AppendSeparated(out, StatusText(row.status), delimiter);
  AppendSeparated(out, row.note, delimiter);
  for (std::size_t k = 0; k < engine::kEstimateCount; ++k)
    AppendNumberField(out, row.calculation.written.test(k), row.calculation.estimates.*engine::kEstimateFields[k].field,
                      delimiter, decimalComma);
  AppendNumberField(out, row.ratio.has_value(), row.ratio.value_or(0), delimiter, decimalComma);
  AppendNumberField(out, row.fitMiss.has_value(), row.fitMiss.value_or(0), delimiter,
                    decimalComma);
  for (std::size_t recognised : errorColumns) {
    const std::optional<float>& error = row.errors[recognised];
    AppendNumberField(out, error.has_value(), error.value_or(0), delimiter, decimalComma);
  }
  out += '\n';
}

}  // namespace sprintova::slips
