/*
 * Matches a log's header cells to the table of recognised columns, ignoring ASCII case and the
 * blanks around a name, and ties those columns to strip marks and estimates. MatchHeader passes
 * each cell through RecognisedIndex and records which input column gives which figure. Columns and
 * marks find each other by equal distance in feet.
 */
#include "slips/columns.hpp"

#include <stdexcept>

#include "engine/strip_marks.hpp"
#include "slips/quote_text.hpp"

namespace sprintova::slips {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `cell` is lowered, so `name` must be lower case already: a cell "Et" matches "et", but no
// cell matches "Et". An empty name matches nothing, so a blank header cell is never recognised.
bool SameName(std::string_view cell, std::string_view name) {
  if (name.empty() || cell.size() != name.size()) return false;
  for (std::size_t i = 0; i < cell.size(); ++i)
    if (Lower(cell[i]) != name[i]) return false;
  return true;
}

bool Names(const RecognisedColumn& column, std::string_view cell) {
  if (SameName(cell, column.key)) return true;
  for (std::string_view alias : column.aliases)
    if (SameName(cell, alias)) return true;
  return false;
}

// Input columns count from 0 but are shown from 1: index 2 reads "column 3".
std::string Describe(std::size_t inputColumn, const std::string& header) {
  return "column " + std::to_string(inputColumn + 1) + " " + QuoteForMessage(header);
}

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool HeaderIs(std::string_view headerCell, std::string_view name) {
  return SameName(TrimBlanks(headerCell), name);
}

// Gives kRecognisedCount, which is no valid index, for a mark without a time column.
std::size_t TimeColumnOf(const engine::DistanceMark& mark) {
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (kRecognisedColumns[i].measure == Measure::ElapsedTime &&
        kRecognisedColumns[i].feet == mark.feet)
      return i;
  return kRecognisedCount;
}

bool IsTimeOfPair(const engine::TimingPair& pair, std::size_t recognised) {
  return recognised == TimeColumnOf(*pair.nearMark) || recognised == TimeColumnOf(*pair.farMark);
}

const engine::DistanceMark& MarkOf(const RecognisedColumn& column) {
  for (const engine::DistanceMark& mark : engine::kDistanceMarks)
    if (mark.feet == column.feet) return mark;
  throw std::logic_error("a recognised column names a distance that is no strip mark");
}

// The result is a pointer to member, to be applied to a RunEstimates; a column at no mark's
// distance throws in MarkOf.
float engine::RunEstimates::*EstimateOf(const RecognisedColumn& column) {
  const engine::DistanceMark& mark = MarkOf(column);
  return column.measure == Measure::ElapsedTime ? mark.time : mark.trap;
}

std::optional<std::size_t> RecognisedIndex(std::string_view headerCell) {
  const std::string_view name = TrimBlanks(headerCell);
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (Names(kRecognisedColumns[i], name)) return i;
  return std::nullopt;
}

std::variant<LogLayout, LayoutError> MatchHeader(std::vector<std::string> header) {
  LogLayout layout;
  for (std::size_t column = 0; column < header.size(); ++column) {
    const std::optional<std::size_t> recognised = RecognisedIndex(header[column]);
    // An unrecognised column is no error: it keeps its place in the header and fills no slot.
    if (!recognised) continue;
    std::optional<std::size_t>& slot = layout.inputColumn[*recognised];
    // Two columns for one figure leave no way to tell which the racer meant.
    if (slot)
      return LayoutError{Describe(*slot, header[*slot]) + " and " +
                         Describe(column, header[column]) + " both give " +
                         std::string(kRecognisedColumns[*recognised].key)};
    slot = column;
  }
  // Moved only now, because the loop and its error text still read the header.
  layout.header = std::move(header);
  return layout;
}

}  // namespace sprintova::slips
