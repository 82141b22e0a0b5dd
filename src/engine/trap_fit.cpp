#include "engine/trap_fit.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/extended.hpp"
#include "engine/run_model.hpp"
#include "engine/run_stages.hpp"

namespace sprintova::engine {
namespace {

constexpr std::size_t kNoStep = kLastStep + 1;

// The distances of the steps a trial looks at, each computed once: the two
// ends' searches meet the same steps more often than not.
class StepDistances {
 public:
  explicit StepDistances(const RunModel& model) : model_(model) {}

  float At(std::size_t step) {
    for (std::size_t k = 0; k < used_; ++k)
      if (steps_[k] == step) return distances_[k];
    const float distance = StepDistanceAt(model_, step);
    const std::size_t slot = used_ < kSlots ? used_++ : next_++ % kSlots;
    steps_[slot] = step;
    distances_[slot] = distance;
    return distance;
  }

  // The mean speed over the step that ends at `step`, as the run stores it.
  float SpeedAt(std::size_t step) {
    return MphOfFeetPerSecond(
        FeetPerSecondOverStep(At(step - 1), At(step), StepTime(step - 1), StepTime(step)));
  }

 private:
  static constexpr std::size_t kSlots = 16;
  const RunModel& model_;
  std::array<std::size_t, kSlots> steps_{};
  std::array<float, kSlots> distances_{};
  std::size_t used_ = 0, next_ = 0;
};

bool Past(StepDistances& distances, std::size_t step, std::int16_t feet) {
  return Ext(distances.At(step)) > feet;
}

// The first step whose distance is past `feet`, as the run's steps cross it;
// kNoStep when the run never gets there. The distance never falls, so the
// search widens from the guess until it brackets the crossing, then halves.
std::size_t FirstStepPast(StepDistances& distances, std::int16_t feet, std::size_t guess) {
  if (guess > kLastStep) guess = kLastStep;
  if (guess < 1) guess = 1;
  std::size_t below = 0, past = kNoStep;  // below: not past; past: past
  if (Past(distances, guess, feet)) {
    past = guess;
    for (std::size_t reach = 1;; reach *= 2) {
      if (past <= reach) break;  // step 0 is at rest, never past a mark
      if (!Past(distances, past - reach, feet)) {
        below = past - reach;
        break;
      }
      past -= reach;
    }
  } else {
    below = guess;
    for (std::size_t reach = 1;; reach *= 2) {
      const std::size_t step = below + reach > kLastStep ? kLastStep : below + reach;
      if (Past(distances, step, feet)) {
        past = step;
        break;
      }
      if (step == kLastStep) return kNoStep;
      below = step;
    }
  }
  while (past - below > 1) {
    const std::size_t middle = below + (past - below) / 2;
    (Past(distances, middle, feet) ? past : below) = middle;
  }
  return past;
}

// The step at or after time `t`, where a search starts. Only a hint: the
// search finds the same step from any.
std::size_t StepNear(Extended t) {
  const float tenths = Store(t * 10);
  if (!(tenths > 0)) return 1;
  if (!(tenths < static_cast<float>(kLastStep))) return kLastStep;
  return static_cast<std::size_t>(tenths) + 1;
}

}  // namespace

float TrapSpeedOfModel(const RunModel& model, std::int16_t feet, float guessTime) {
  StepDistances distances(model);
  const std::int16_t lowerFeet = static_cast<std::int16_t>(feet - kTrapLength);
  // Near the line a run of exponent e covers the trap in about
  // (trap / mark) / e of its time: where the search for the lower end starts.
  const Extended share = Extended(kTrapLength) / feet;
  const Extended exponent = model.exponent > 0 ? Ext(model.exponent) : Extended(1);
  const std::size_t upper = FirstStepPast(distances, feet, StepNear(Ext(guessTime)));
  if (upper == kNoStep) return 0;
  const std::size_t lower =
      FirstStepPast(distances, lowerFeet, StepNear(Ext(guessTime) * (1 - share / exponent)));
  if (lower > upper) return 0;  // a distance that fell back: no run the fit can use
  // The run stores the first end's speed with 1000 added, and a trap whose
  // stored value does not rise above that offset is never completed.
  const float pending = PendingTrap(distances.SpeedAt(lower));
  if (!(Ext(pending) > kPendingOffset)) return 0;
  return TrapMean(pending, distances.SpeedAt(upper));
}

TrapTrial EvaluateTrapTrial(const RunModel& model, const TrapPoint& point, float trialExponent) {
  TrapTrial trial;
  trial.trialExponent = trialExponent;
  trial.scale = Store(PointScale(model, point.feet, point.time, trialExponent));
  RunModel trialModel = model;
  trialModel.exponent = trialExponent;
  trialModel.scale = trial.scale;
  if (std::isfinite(trial.scale)) trial.trapMph = TrapSpeedOfModel(trialModel, point.feet, point.time);
  trial.trialError = Store(Abs(Ext(trial.trapMph) - Ext(point.trapMph)));
  return trial;
}

FitOutcome SearchExponentToTrap(const RunModel& model, const TrapPoint& point,
                                BreakCheck breakCheck, const TrialGrid& grid) {
  FitOutcome outcome = SearchGrid(grid, breakCheck, [&](float trialExponent) {
    const TrapTrial trial = EvaluateTrapTrial(model, point, trialExponent);
    return TrialScore{trial.trialError, std::isfinite(trial.scale)};
  });
  // The run passes through the time at the winning exponent.
  outcome.scale = Store(PointScale(model, point.feet, point.time, outcome.exponent));
  outcome.scalesFinite = outcome.scalesFinite && std::isfinite(outcome.scale);
  return outcome;
}

}  // namespace sprintova::engine
