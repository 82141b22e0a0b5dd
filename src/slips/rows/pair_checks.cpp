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

// Why the fit cannot use a pair: a figure that is no positive number, or
// one so small or large that the fit or its run leaves the singles.
PairAttempt Unusable(const LogPair& pair, const std::array<float, 2>& figures) {
  for (std::size_t k = 0; k < 2; ++k) {
    if (figures[k] > 0) continue;
    const bool trap = pair.times == nullptr && k == 1;
    const engine::DistanceMark& mark =
        pair.times == nullptr ? *pair.trapMark
                              : *(k == 0 ? pair.times->nearMark : pair.times->farMark);
    const std::string what = trap ? std::string(mark.name) + " trap speed " +
                                        NumberText(figures[k]) + " mph"
                                  : MarkTime(mark, figures[k]);
    return Refused(Check::TimesAboveZero, what + " is not above 0");
  }
  return Refused(Check::SingleRange, "the fitted run leaves the range of a single");
}

engine::EnteredTimes TimesOf(const TimingPair& pair, const std::array<float, 2>& figures) {
  engine::EnteredTimes times;
  engine::NearTime(pair, times) = figures[0];
  engine::FarTime(pair, times) = figures[1];
  return times;
}

engine::Calculation Calculated(const LogPair& pair, const std::array<float, 2>& figures,
                               CheckSet checks, engine::SimulatedRun& run) {
  // Every row starts from the state of a program just started: nothing of
  // an earlier row, on this worker or another, can show in this one.
  if (pair.times == nullptr)
    return engine::CalculateFromTrap({pair.trapMark->feet, figures[0], figures[1]},
                                     engine::RunEstimates{}, run, engine::kNoBreakCheck,
                                     GridOf(checks));
  return engine::Calculate(*pair.times, TimesOf(*pair.times, figures), engine::RunEstimates{}, run,
                           engine::kNoBreakCheck, GridOf(checks));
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

const engine::TrialGrid& GridOf(CheckSet checks) {
  return checks == CheckSet::Model ? kModelGrid : engine::kDialogueGrid;
}

PairAttempt TryPair(const LogPair& pair, const std::array<float, 2>& figures, CheckSet checks,
                    engine::SimulatedRun& run) {
  // The dialogue's windows are those of its own pairs; it has no pair of a
  // time and a trap speed.
  if (checks == CheckSet::Dialogue && pair.times != nullptr)
    if (std::optional<PairAttempt> outside =
            OutsideWindow(*pair.times, TimesOf(*pair.times, figures)))
      return *outside;
  PairAttempt estimated{true, "", Calculated(pair, figures, checks, run)};
  if (!estimated.calculation.usable) return Unusable(pair, figures);
  if (!estimated.calculation.fitAtGridEdge) return estimated;
  constexpr std::string_view kOutsideTheModel =
      "the times call for a run outside the model's range";
  if (checks == CheckSet::Model) return Refused(Check::GridEdge, kOutsideTheModel);
  estimated.note = Noted(Check::GridEdge, kOutsideTheModel);
  return estimated;
}

}  // namespace sprintova::slips
