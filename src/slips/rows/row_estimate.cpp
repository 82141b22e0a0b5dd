/*
 * Turns one row of a log into a RowResult. EstimateRow first reads every recognised cell, and a
 * single unreadable one ends the row as bad input before a pair is tried. Otherwise it walks the
 * candidate pairs in order, passing over those the row lacks a figure of, and hands the first that
 * TryPair estimates to FillEstimates. The row's note gathers text along the way, so an estimated
 * row still tells which pairs were refused before it.
 */
#include "slips/rows/row_estimate.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "console/input_parse.hpp"
#include "engine/estimated_ratio.hpp"
#include "engine/extended.hpp"
#include "slips/answer/output_fields.hpp"
#include "slips/quote_text.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

namespace {


CellReading ReadCell(std::string_view cell, bool decimalComma) {
  // An empty cell is a missing value; so is one of blanks, which the
  // dialogue would read as 0 but which no racer means as a time.
  if (TrimBlanks(cell).empty()) return {};
  // Declared outside the if because `cell` may become a view into it, which must last until
  // ParseSingle has read it.
  std::string pointed;
  // A cell that also holds a point is left as it stands. With decimalComma set, "7,25" is parsed
  // as "7.25", but "1,234.5" goes to the parser unchanged.
  if (decimalComma && cell.find(',') != std::string_view::npos &&
      cell.find('.') == std::string_view::npos) {
    pointed = cell;
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    cell = pointed;
  }
  const console::Parsed<float> parsed = console::ParseSingle(cell);
  if (!parsed.ok()) return {CellReading::Kind::Unreadable, 0, 0, parsed.failure};
  // Both numbers start out equal. EstimateRow later converts only `value` to mph, so `asWritten`
  // keeps the cell's own unit.
  return {CellReading::Kind::Number, parsed.value, parsed.value, console::ParseFailure::None};
}

void Join(std::string_view separator, std::string& to, const std::string& more) {
  if (!to.empty()) to += separator;
  to += more;
}

// "column "1/8 mph": ", before what a note says of the cell.
std::string ColumnInNote(std::string_view header) {
  return "column " + QuoteForMessage(header) + ": ";
}

std::string UnreadableNote(std::string_view header, std::string_view cell,
                           console::ParseFailure failure, bool decimalComma) {
  const char* why =
      failure == console::ParseFailure::Overflow ? " is out of range" : " is not a number";
  std::string note = ColumnInNote(header) + QuoteForMessage(cell) + why;
  // A European export read with the comma as the delimiter, its quoted
  // cells keeping their decimal commas.
  if (!decimalComma && cell.find(',') != std::string_view::npos)
    note += " (a decimal comma? read a log whose fields a semicolon separates with -d ';')";
  return note;
}

// A recognised column the log does not have keeps its default Absent reading, so it fails here
// just as an empty cell does.
bool HasBothFigures(const LogPair& pair, const RowResult& row) {
  for (std::size_t column : ColumnsOfPair(pair))
    if (row.readings[column].kind != CellReading::Kind::Number) return false;
  return true;
}

// What a row lacks of a pair: "1/8 mile time", "60 ft and 1/4 mile times",
// "1/4 mile trap speed", "1/4 mile time and trap speed".
std::string Lacking(const LogPair& pair, const RowResult& row) {
  const std::array<std::size_t, 2> columns = ColumnsOfPair(pair);
  std::vector<bool> absent;
  for (std::size_t column : columns)
    absent.push_back(row.readings[column].kind != CellReading::Kind::Number);
  // Without `times` the pair is a time and a trap speed at one mark, so the mark is named once. At
  // least one figure must be absent: with both present this would still report the trap speed.
  if (pair.times == nullptr) {
    const std::string mark(pair.trapMark->name);
    if (absent[0] && absent[1]) return mark + " time and trap speed";
    return mark + (absent[0] ? " time" : " trap speed");
  }
  std::vector<std::string> marks;
  for (std::size_t k = 0; k < 2; ++k)
    if (absent[k]) marks.emplace_back(MarkOf(kRecognisedColumns[columns[k]]).name);
  return Listed(marks) + (marks.size() > 1 ? " times" : " time");
}

// For each pair the row could have used, which of its figures the row
// lacks: "660-1320: no 1/8 mile time; 60-1320: no 60 ft and 1/4 mile times".
std::string MissingNote(const LogLayout& layout, std::span<const LogPair* const> candidates,
                        const RowResult& row) {
  std::string note;
  // Pairs that HasColumnsOf turns down add nothing, so the note stays empty when it turns down
  // every candidate.
  for (const LogPair* pair : candidates)
    if (HasColumnsOf(layout, *pair)) Join("; ", note, PairName(*pair) + ": no " + Lacking(*pair, row));
  return note;
}

void FillEstimates(const LogLayout& layout, RowResult& row, const LogPair& pair,
                   PairAttempt attempt) {
  row.status = RowStatus::Estimated;
  row.pair = &pair;
  if (!attempt.note.empty()) Join("; ", row.note, PairName(pair) + ": " + attempt.note);
  // Must come before any call of `reached` or `minus`, which read the row's calculation and not
  // the attempt's.
  row.calculation = std::move(attempt.calculation);
  const auto reached = [&](float engine::RunEstimates::*field) {
    return row.calculation.written.test(engine::EstimateIndex(field));
  };
  if (reached(&engine::RunEstimates::calcTime660) && reached(&engine::RunEstimates::calcTime1320))
    row.ratio = engine::EstimatedRatio(row.calculation.estimates);
  // Estimate minus reading for recognised column `i`: an estimate of 12.5 against a reading of
  // 12.25 gives 0.25. It is empty when the run did not reach the estimate or the difference is not
  // finite.
  const auto minus = [&](std::size_t i) -> std::optional<float> {
    const auto estimate = EstimateOf(kRecognisedColumns[i]);
    if (!reached(estimate)) return std::nullopt;
    const float difference =
        engine::Store(engine::Ext(row.calculation.estimates.*estimate) - engine::Ext(row.readings[i].value));
    if (!std::isfinite(difference)) return std::nullopt;
    return difference;
  };
  row.fitMiss = minus(MissedColumnOf(pair));
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const CellReading& measured = row.readings[i];
    const RecognisedColumn& column = kRecognisedColumns[i];
    if (measured.kind != CellReading::Kind::Number || IsColumnOfPair(pair, i)) continue;
    // An impossible value costs only its own error figure: the row stays Estimated and the note
    // says why. Dereferencing inputColumn[i] is sound, since only a column the log has can hold a
    // Number.
    if (!CanBeMeasured(column.measure, measured.value)) {
      Join("; ", row.note,
           ColumnInNote(layout.header[*layout.inputColumn[i]]) + NumberText(measured.value) +
               std::string(UnitOf(column.measure)) + " cannot be a measurement");
      continue;
    }
    row.errors[i] = minus(i);
  }
}

}  // namespace

std::string_view StatusText(RowStatus status) {
  switch (status) {
    case RowStatus::Estimated:
      return "estimated";
    case RowStatus::Refused:
      return "refused";
    case RowStatus::Missing:
      return "missing";
    case RowStatus::BadInput:
      return "bad input";
  }
  return "";
}

RowResult EstimateRow(const LogLayout& layout, const RecordCells& cells,
                      const LogPair* fixedPair, engine::SimulatedRun& run, CheckSet checks) {
  RowResult row;
  // The loop goes on past an unreadable cell, so that the note names every one of them.
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const std::optional<std::size_t> column = layout.inputColumn[i];
    if (!column) continue;
    row.readings[i] = ReadCell(cells[*column], layout.decimalComma);
    if (row.readings[i].kind == CellReading::Kind::Unreadable) {
      row.status = RowStatus::BadInput;
      Join("; ", row.note,
           UnreadableNote(layout.header[*column], cells[*column], row.readings[i].failure,
                          layout.decimalComma));
    }
    // A speed in km/h is held as mph, as every estimate is.
    if (row.readings[i].kind == CellReading::Kind::Number && layout.inKmh[i])
      row.readings[i].value = MphOfKmh(row.readings[i].value);
  }
  if (row.status == RowStatus::BadInput) return row;

  // The one-element span points at the `fixedPair` parameter itself, which lives until the
  // function returns.
  const std::span<const LogPair* const> candidates =
      fixedPair != nullptr ? std::span<const LogPair* const>(&fixedPair, 1)
                           : std::span<const LogPair* const>(AutoPairOrder());
  for (const LogPair* pair : candidates) {
    if (!HasBothFigures(*pair, row)) continue;
    const std::array<std::size_t, 2> columns = ColumnsOfPair(*pair);
    PairAttempt attempt = TryPair(
        *pair, {row.readings[columns[0]].value, row.readings[columns[1]].value}, checks, run);
    if (attempt.estimated) {
      FillEstimates(layout, row, *pair, std::move(attempt));
      return row;
    }
    // Keeps the first refused pair, while the note collects every refusal. A later pair that
    // succeeds replaces it in FillEstimates.
    if (row.pair == nullptr) row.pair = pair;
    Join("; ", row.note, PairName(*pair) + ": " + attempt.note);
  }
  // A pair set here means at least one candidate had both figures and none was estimated. Null
  // means no candidate had both, which is what Lacking relies on.
  if (row.pair != nullptr) {
    row.status = RowStatus::Refused;
    return row;
  }
  row.status = RowStatus::Missing;
  row.note = MissingNote(layout, candidates, row);
  return row;
}

}  // namespace sprintova::slips
