#include "slips/rows/pair_checks.hpp"

#include <optional>

#include "engine/plausibility.hpp"
#include "slips/answer/output_fields.hpp"

namespace sprintova::slips {

namespace {

using engine::TimingPair;

std::string MarkTime(const engine::DistanceMark& mark, float time) {
  return std::string(mark.name) + " time " + NumberText(time) + " s";
}

std::string Noted(Check check, std::string_view why) {
  return std::string(CheckName(check)) + ": " + std::string(why);
}

PairAttempt Refused(Check check, std::string_view why) {
  PairAttempt attempt;
  attempt.note = Noted(check, why);
  return attempt;
}

// The dialogue's windows: a pair from 60 ft by its 60 ft time, the 1/8 and
// 1/4 mile pair by the ratio of its times.
std::optional<PairAttempt> OutsideWindow(const TimingPair& pair,
                                         const engine::EnteredTimes& times) {
  const engine::Plausibility judged = engine::JudgeTimes(pair, times);
  if (judged == engine::Plausibility::Plausible) return std::nullopt;
  const float nearTime = engine::NearTime(pair, times);
  if (judged == engine::Plausibility::SixtyFootOutOfRange)
    return Refused(Check::SixtyFootWindow, MarkTime(*pair.nearMark, nearTime) + " is outside " +
                                               NumberText(engine::kLowest60ftTime) + " to " +
                                               NumberText(engine::kHighest60ftTime) + " s");
  if (nearTime == 0.0f)
    return Refused(Check::RatioWindow, MarkTime(*pair.nearMark, nearTime) + " gives no ratio");
  const float ratio = engine::EnteredRatio(pair, times);
  return Refused(Check::RatioWindow,
                 "ratio " + NumberText(ratio) + " of the " + std::string(pair.farMark->name) +
                     " to the " + std::string(pair.nearMark->name) + " time is outside " +
                     NumberText(engine::kLowestRatio) + " to " + NumberText(engine::kHighestRatio));
}

// Why the fit cannot use a pair: a time that is no positive finite number,
// or one so small or large that the fit or its run leaves the singles.
PairAttempt Unusable(const TimingPair& pair, const engine::EnteredTimes& times) {
  for (const engine::DistanceMark* mark : {pair.nearMark, pair.farMark}) {
    const float time = times.*mark->entered;
    if (!(time > 0))
      return Refused(Check::TimesAboveZero, MarkTime(*mark, time) + " is not above 0");
  }
  return Refused(Check::SingleRange, "the fitted run leaves the range of a single");
}

}  // namespace

std::string_view CheckSetName(CheckSet set) {
  return set == CheckSet::Model ? "model" : "dialogue";
}

std::string_view CheckName(Check check) {
  switch (check) {
    case Check::SixtyFootWindow:
      return "60 ft window";
    case Check::RatioWindow:
      return "ratio window";
    case Check::TimesAboveZero:
      return "times above 0";
    case Check::SingleRange:
      return "single range";
    case Check::GridEdge:
      return "grid edge";
  }
  return "";
}

PairAttempt TryPair(const TimingPair& pair, const engine::EnteredTimes& times, CheckSet checks,
                    engine::SimulatedRun& run) {
  if (checks == CheckSet::Dialogue)
    if (std::optional<PairAttempt> outside = OutsideWindow(pair, times)) return *outside;
  // Every row starts from the state of a program just started: nothing of
  // an earlier row, on this worker or another, can show in this one.
  const engine::Calculation calculation = engine::Calculate(
      pair, times, engine::RunEstimates{}, run, engine::kNoBreakCheck);
  if (!calculation.usable) return Unusable(pair, times);
  PairAttempt estimated{true, "", calculation};
  if (!calculation.fitAtGridEdge) return estimated;
  constexpr std::string_view kOutsideTheModel =
      "the times call for a run outside the model's range";
  if (checks == CheckSet::Model) return Refused(Check::GridEdge, kOutsideTheModel);
  estimated.note = Noted(Check::GridEdge, kOutsideTheModel);
  return estimated;
}

}  // namespace sprintova::slips
