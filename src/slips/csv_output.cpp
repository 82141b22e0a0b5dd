/*
 * Writes the header and the rows as CSV: the log's own cells first, then the added fields. Both go
 * through AppendCsvField, which quotes a field only where it must.
 */
#include "slips/csv_output.hpp"

#include "engine/estimate_fields.hpp"
#include "slips/output_fields.hpp"
#include "slips/pair_choice.hpp"

namespace sprintova::slips {

namespace {

// Blanks at either end are quoted too, so that a reader which trims bare fields keeps them.
bool NeedsQuotes(std::string_view field) {
  if (field.empty()) return false;
  if (field.find_first_of(",\"\r\n") != std::string_view::npos) return true;
  return IsBlank(field.front()) || IsBlank(field.back());
}

void AppendSeparated(std::string& out, std::string_view field) {
  out += ',';
  AppendCsvField(out, field);
}

// The comma is written even without a value, so that later fields stay under their headings.
void AppendNumberField(std::string& out, bool present, float value) {
  out += ',';
  if (present) AppendNumber(out, value);
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view field) {
  if (!NeedsQuotes(field)) {
    out += field;
    return;
  }
  // Inner quotes are doubled: a"b becomes "a""b".
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsvHeader(std::string& out, const LogLayout& layout,
                     const std::vector<std::string>& addedNames) {
  for (std::size_t i = 0; i < layout.header.size(); ++i) {
    if (i > 0) out += ',';
    AppendCsvField(out, layout.header[i]);
  }
  // A log always has a header cell, so every added name follows a comma.
  for (const std::string& name : addedNames) AppendSeparated(out, name);
  out += '\n';
}

// The order here, pair, status, note, estimates, ratio, then errors, has to be that of the
// header's added names, as nothing checks one against the other.
void AppendCsvRow(std::string& out, std::span<const std::string> cells, const RowResult& row,
                  const std::vector<std::size_t>& errorColumns) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    AppendCsvField(out, cells[i]);
  }
  AppendSeparated(out, row.pair != nullptr ? PairName(*row.pair) : "");
  AppendSeparated(out, StatusText(row.status));
  AppendSeparated(out, row.note);
  for (std::size_t k = 0; k < engine::kEstimateCount; ++k)
    AppendNumberField(out, row.written.test(k), row.estimates.*engine::kEstimateFields[k].field);
  // The 0 is never printed: an absent ratio leaves an empty field.
  AppendNumberField(out, row.ratio.has_value(), row.ratio.value_or(0));
  for (std::size_t recognised : errorColumns) {
    const std::optional<float>& error = row.errors[recognised];
    AppendNumberField(out, error.has_value(), error.value_or(0));
  }
  out += '\n';
}

}  // namespace sprintova::slips
