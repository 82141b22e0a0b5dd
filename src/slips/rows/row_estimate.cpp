#include "slips/rows/row_estimate.hpp"

#include <cmath>
#include <string_view>
#include <vector>

#include "console/input_parse.hpp"
#include "engine/estimated_ratio.hpp"
#include "engine/extended.hpp"
#include "slips/answer/output_fields.hpp"
#include "slips/quote_text.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

namespace {

using engine::TimingPair;

CellReading ReadCell(std::string_view cell) {
  // An empty cell is a missing value; so is one of blanks, which the
  // dialogue would read as 0 but which no racer means as a time.
  if (TrimBlanks(cell).empty()) return {};
  const console::Parsed<float> parsed = console::ParseSingle(cell);
  if (!parsed.ok()) return {CellReading::Kind::Unreadable, 0, parsed.failure};
  return {CellReading::Kind::Number, parsed.value, console::ParseFailure::None};
}

void Join(std::string_view separator, std::string& to, const std::string& more) {
  if (!to.empty()) to += separator;
  to += more;
}

// "column "1/8 mph": ", before what a note says of the cell.
std::string ColumnInNote(const std::string& header) {
  return "column " + QuoteForMessage(header) + ": ";
}

std::string UnreadableNote(const std::string& header, std::string_view cell,
                           console::ParseFailure failure) {
  const char* why =
      failure == console::ParseFailure::Overflow ? " is out of range" : " is not a number";
  return ColumnInNote(header) + QuoteForMessage(cell) + why;
}

bool HasBothTimes(const TimingPair& pair, const RowResult& row) {
  return row.readings[TimeColumnOf(*pair.nearMark)].kind == CellReading::Kind::Number &&
         row.readings[TimeColumnOf(*pair.farMark)].kind == CellReading::Kind::Number;
}

// For each pair the row could have used, which of its times the row lacks:
// "660-1320: no 1/8 mile time; 60-1320: no 60 ft and 1/4 mile times".
std::string MissingNote(const LogLayout& layout, std::span<const TimingPair* const> candidates,
                        const RowResult& row) {
  std::string note;
  for (const TimingPair* pair : candidates) {
    if (!HasTimesOf(layout, *pair)) continue;
    std::vector<std::string> absent;
    for (const engine::DistanceMark* mark : {pair->nearMark, pair->farMark})
      if (row.readings[TimeColumnOf(*mark)].kind != CellReading::Kind::Number)
        absent.emplace_back(mark->name);
    Join("; ", note,
         PairName(*pair) + ": no " + Listed(absent) + (absent.size() > 1 ? " times" : " time"));
  }
  return note;
}

void FillEstimates(const LogLayout& layout, RowResult& row, const TimingPair& pair,
                   const PairAttempt& attempt) {
  const engine::Calculation& calculation = attempt.calculation;
  row.status = RowStatus::Estimated;
  row.pair = &pair;
  row.atGridEdge = calculation.fitAtGridEdge;
  if (!attempt.note.empty()) Join("; ", row.note, PairName(pair) + ": " + attempt.note);
  row.estimates = calculation.estimates;
  row.written = calculation.written;
  const auto reached = [&](float engine::RunEstimates::*field) {
    return row.written.test(engine::EstimateIndex(field));
  };
  if (reached(&engine::RunEstimates::calcTime660) && reached(&engine::RunEstimates::calcTime1320))
    row.ratio = engine::EstimatedRatio(row.estimates);
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const CellReading& measured = row.readings[i];
    const RecognisedColumn& column = kRecognisedColumns[i];
    if (measured.kind != CellReading::Kind::Number || IsFarTimeOfPair(pair, i)) continue;
    if (!CanBeMeasured(column.measure, measured.value)) {
      Join("; ", row.note,
           ColumnInNote(layout.header[*layout.inputColumn[i]]) + NumberText(measured.value) +
               std::string(UnitOf(column.measure)) + " cannot be a measurement");
      continue;
    }
    const auto estimate = EstimateOf(column);
    if (!reached(estimate)) continue;
    const float error =
        engine::Store(engine::Ext(row.estimates.*estimate) - engine::Ext(measured.value));
    if (std::isfinite(error)) row.errors[i] = error;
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

RowResult EstimateRow(const LogLayout& layout, std::span<const std::string> cells,
                      const TimingPair* fixedPair, engine::SimulatedRun& run, CheckSet checks) {
  RowResult row;
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const std::optional<std::size_t> column = layout.inputColumn[i];
    if (!column) continue;
    row.readings[i] = ReadCell(cells[*column]);
    if (row.readings[i].kind == CellReading::Kind::Unreadable) {
      row.status = RowStatus::BadInput;
      Join("; ", row.note,
           UnreadableNote(layout.header[*column], cells[*column], row.readings[i].failure));
    }
  }
  if (row.status == RowStatus::BadInput) return row;

  const std::span<const TimingPair* const> candidates =
      fixedPair != nullptr ? std::span<const TimingPair* const>(&fixedPair, 1)
                           : std::span<const TimingPair* const>(AutoPairOrder());
  for (const TimingPair* pair : candidates) {
    if (!HasBothTimes(*pair, row)) continue;
    engine::EnteredTimes times;
    engine::NearTime(*pair, times) = row.readings[TimeColumnOf(*pair->nearMark)].value;
    engine::FarTime(*pair, times) = row.readings[TimeColumnOf(*pair->farMark)].value;
    const PairAttempt attempt = TryPair(*pair, times, checks, run);
    if (attempt.estimated) {
      FillEstimates(layout, row, *pair, attempt);
      return row;
    }
    if (row.pair == nullptr) row.pair = pair;
    Join("; ", row.note, PairName(*pair) + ": " + attempt.note);
  }
  if (row.pair != nullptr) {
    row.status = RowStatus::Refused;
    return row;
  }
  row.status = RowStatus::Missing;
  row.note = MissingNote(layout, candidates, row);
  return row;
}

}  // namespace sprintova::slips
