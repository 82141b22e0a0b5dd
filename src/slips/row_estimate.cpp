/*
 * Turns the cells of one log row into an estimate or the reason there is none. The recognised
 * columns are read first, and an unreadable cell ends the row before any fit. Then the fixed pair,
 * or the automatic candidates in turn, go through the plausibility check and the fit until one
 * succeeds. Refusals gather in the row's note on the way, and the status tells refused times from
 * absent ones.
 */
#include "slips/row_estimate.hpp"

#include <cmath>
#include <string_view>

#include "console/input_parse.hpp"
#include "engine/calculation.hpp"
#include "engine/estimated_ratio.hpp"
#include "engine/extended.hpp"
#include "engine/plausibility.hpp"
#include "slips/output_fields.hpp"
#include "slips/pair_choice.hpp"
#include "slips/quote_text.hpp"

namespace sprintova::slips {

namespace {

using engine::TimingPair;

CellReading ReadCell(std::string_view cell) {
  // An empty cell is a missing value; so is one of blanks, which the
  // dialogue would read as 0 but which no racer means as a time.
  if (TrimBlanks(cell).empty()) return {};
  // The blanks are trimmed only for the test above; the parser gets the cell as it stands.
  const console::Parsed<float> parsed = console::ParseSingle(cell);
  if (!parsed.ok()) return {CellReading::Kind::Unreadable, 0, parsed.failure};
  return {CellReading::Kind::Number, parsed.value, console::ParseFailure::None};
}

void Join(std::string_view separator, std::string& to, const std::string& more) {
  if (!to.empty()) to += separator;
  to += more;
}

std::string UnreadableNote(const std::string& header, std::string_view cell,
                           console::ParseFailure failure) {
  // Overflow alone has its own wording; any other failure reads as in: column "ET": "abc" is not a
  // number.
  const char* why =
      failure == console::ParseFailure::Overflow ? " is out of range" : " is not a number";
  return "column " + QuoteForMessage(header) + ": " + QuoteForMessage(cell) + why;
}

std::string MarkTime(const engine::DistanceMark& mark, float time) {
  return std::string(mark.name) + " time " + NumberText(time) + " s";
}

// Why the dialogue's checks refuse the pair's two times.
std::string Implausibility(const TimingPair& pair, const engine::EnteredTimes& times,
                           engine::Plausibility judged) {
  const float nearTime = engine::NearTime(pair, times);
  if (judged == engine::Plausibility::SixtyFootOutOfRange)
    return MarkTime(*pair.nearMark, nearTime) + " is outside " +
           NumberText(engine::kLowest60ftTime) + " to " + NumberText(engine::kHighest60ftTime) +
           " s";
  // The near time is the divisor of the ratio, so zero is answered before EnteredRatio is called.
  // Times of 7 and 12 s, for example, give 12 / 7, about 1.714.
  if (nearTime == 0.0f) return MarkTime(*pair.nearMark, nearTime) + " gives no ratio";
  const float ratio = engine::EnteredRatio(pair, times);
  return "ratio " + NumberText(ratio) + " of the " + std::string(pair.farMark->name) + " to the " +
         std::string(pair.nearMark->name) + " time is outside " + NumberText(engine::kLowestRatio) +
         " to " + NumberText(engine::kHighestRatio);
}

// Why the fit cannot use a pair that passed the checks.
std::string Unusable(const TimingPair& pair, const engine::EnteredTimes& times) {
  for (const engine::DistanceMark* mark : {pair.nearMark, pair.farMark}) {
    const float time = times.*mark->entered;
    // The negated comparison catches a NaN too, which `time <= 0` would let through.
    if (!(time > 0)) return MarkTime(*mark, time) + " cannot be fitted: times must be above 0";
  }
  return "the fitted run leaves the range of a single";
}

struct Attempt {
  bool estimated = false;
  std::string refusal;  // empty when estimated
  engine::Calculation calculation;
};

// Both readings must be numbers, which EstimateRow makes sure of with HasBothTimes. A pair that
// fails the plausibility check never reaches the fit: its calculation stays at the defaults and
// `run` is not touched.
Attempt TryPair(const TimingPair& pair, const RowResult& row, engine::SimulatedRun& run) {
  engine::EnteredTimes times;
  engine::NearTime(pair, times) = row.readings[TimeColumnOf(*pair.nearMark)].value;
  engine::FarTime(pair, times) = row.readings[TimeColumnOf(*pair.farMark)].value;
  Attempt attempt;
  const engine::Plausibility judged = engine::JudgeTimes(pair, times);
  if (judged != engine::Plausibility::Plausible) {
    attempt.refusal = Implausibility(pair, times, judged);
    return attempt;
  }
  // Every row starts from the state of a program just started: nothing of
  // an earlier row, on this worker or another, can show in this one.
  attempt.calculation = engine::Calculate(pair, times, engine::RunModel{}, engine::RunEstimates{},
                                          run, engine::kNoBreakCheck);
  attempt.estimated = attempt.calculation.usable;
  if (!attempt.estimated) attempt.refusal = Unusable(pair, times);
  return attempt;
}

// A reading of zero counts as present, so its pair is tried and judged, not passed over as
// missing.
bool HasBothTimes(const TimingPair& pair, const RowResult& row) {
  return row.readings[TimeColumnOf(*pair.nearMark)].kind == CellReading::Kind::Number &&
         row.readings[TimeColumnOf(*pair.farMark)].kind == CellReading::Kind::Number;
}

std::string MissingNote(const TimingPair* fixedPair, const RowResult& row) {
  if (fixedPair == nullptr) return "no two times of one pair";
  std::string absent;
  for (const engine::DistanceMark* mark : {fixedPair->nearMark, fixedPair->farMark})
    if (row.readings[TimeColumnOf(*mark)].kind != CellReading::Kind::Number)
      Join(" and ", absent, std::string(mark->name));
  // Join adds " and " only when both marks are absent, so finding it picks the plural.
  const bool both = absent.find(" and ") != std::string::npos;
  return "no " + absent + (both ? " times" : " time");
}

void FillEstimates(RowResult& row, const TimingPair& pair, const engine::Calculation& calculation) {
  row.status = RowStatus::Estimated;
  row.pair = &pair;
  row.estimates = calculation.estimates;
  row.written = calculation.written;
  const auto reached = [&](float engine::RunEstimates::*field) {
    return row.written.test(engine::EstimateIndex(field));
  };
  // The ratio needs both times, so it stays unset when the calculation did not write one of them.
  if (reached(&engine::RunEstimates::calcTime660) && reached(&engine::RunEstimates::calcTime1320))
    row.ratio = engine::EstimatedRatio(row.estimates);
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const CellReading& measured = row.readings[i];
    const auto estimate = EstimateOf(kRecognisedColumns[i]);
    // Errors compare the run with figures the fit did not use: the pair's own times went into it
    // and are skipped, as are estimates that were not written.
    if (measured.kind != CellReading::Kind::Number || IsTimeOfPair(pair, i) || !reached(estimate))
      continue;
    // The sign is estimate minus measured: 12.5 against a measured 12.25 gives 0.25.
    const float error =
        engine::Store(engine::Ext(row.estimates.*estimate) - engine::Ext(measured.value));
    // A difference that is infinite or NaN leaves the error unset.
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
                      const TimingPair* fixedPair, engine::SimulatedRun& run) {
  RowResult row;
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const std::optional<std::size_t> column = layout.inputColumn[i];
    if (!column) continue;
    row.readings[i] = ReadCell(cells[*column]);
    // The loop goes on after a bad cell, so that the note names them all. One bad cell stops the
    // row even when no candidate pair needs its column.
    if (row.readings[i].kind == CellReading::Kind::Unreadable) {
      row.status = RowStatus::BadInput;
      Join("; ", row.note,
           UnreadableNote(layout.header[*column], cells[*column], row.readings[i].failure));
    }
  }
  if (row.status == RowStatus::BadInput) return row;

  // The one-element span points at the parameter itself, which lives until the function returns.
  const std::span<const TimingPair* const> candidates =
      fixedPair != nullptr ? std::span<const TimingPair* const>(&fixedPair, 1)
                           : std::span<const TimingPair* const>(AutoPairOrder());
  for (const TimingPair* pair : candidates) {
    if (!HasBothTimes(*pair, row)) continue;
    const Attempt attempt = TryPair(*pair, row, run);
    if (attempt.estimated) {
      FillEstimates(row, *pair, attempt.calculation);
      return row;
    }
    // The first refused pair is kept, and its being set tells the code after the loop that a pair
    // was tried. If a later pair succeeds, FillEstimates replaces it, while the earlier refusals
    // stay in the note.
    if (row.pair == nullptr) row.pair = pair;
    Join("; ", row.note, PairName(*pair) + ": " + attempt.refusal);
  }
  if (row.pair != nullptr) {
    row.status = RowStatus::Refused;
    return row;
  }
  row.status = RowStatus::Missing;
  row.note = MissingNote(fixedPair, row);
  return row;
}

}  // namespace sprintova::slips
