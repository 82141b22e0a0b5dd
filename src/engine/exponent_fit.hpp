#pragma once
// The fit of the run model to two timing points: a fixed grid of exponents is
// tried, the one at which both points call for the most nearly equal scale is
// kept, and the scale is then taken from the farther point alone.

#include <cstdint>

#include "engine/break_check.hpp"
#include "engine/extended.hpp"
#include "engine/power.hpp"
#include "engine/run_records.hpp"
#include "engine/timing_pairs.hpp"

namespace sprintova::engine {

struct FitPoint {
  std::int16_t distance = 0;  // feet from the start
  float time = 0;             // seconds
};

struct FitPoints {
  FitPoint nearPoint, farPoint;
};

// The pair's two timing points: the shorter distance is the near one.
FitPoints FitPointsOf(const TimingPair& pair, const EnteredTimes& times);

inline constexpr float kFirstTrialExponent = 1.4f;
inline constexpr float kTrialExponentLimit = 1.8f;
inline constexpr float kTrialExponentStep = 0.001f;
inline constexpr float kStartingError = 1000000.0f;

// The exponents a search tries: from `first`, a step at a time, while at
// most `limit`.
struct TrialGrid {
  float first = kFirstTrialExponent, limit = kTrialExponentLimit, step = kTrialExponentStep;
};
// The dialogue's grid, 1.4 to 1.8.
inline constexpr TrialGrid kDialogueGrid{};

// Trial exponents are summed in single precision, so they drift above the
// decimal grid; the 400th is 1.79901862 and the next sum passes the limit.
float NextTrialExponent(float trialExponent, float step = kTrialExponentStep);

// A fit point with its ramp factor and its time's logarithm: both depend on
// the time alone, so the search takes them once per point, not once per
// trial.
struct RampedPoint {
  FitPoint point;
  Extended rampFactor = 0;
  PowerBase time;
};

struct RampedPoints {
  RampedPoint nearPoint, farPoint;
};

RampedPoints WithRampFactors(const RunModel& model, const FitPoints& points);

struct FitTrial {
  float trialExponent = 0, nearScale = 0, farScale = 0, trialError = 0;
};
FitTrial EvaluateTrial(const RampedPoints& points, float trialExponent);
FitTrial EvaluateTrial(const RunModel& model, const FitPoints& points, float trialExponent);

struct FitOutcome {
  float exponent = 0, scale = 0, bestError = 0;
  // Whether every trial's two scales and the final scale are finite singles.
  bool scalesFinite = true;
  // Which trial won, counted from 1, and how many were made. 0 when no
  // trial's error came below the starting one, and the exponent stayed 0.
  int bestTrial = 0, trials = 0;
};

// Whether the fit ended at the edge of the exponent grid: the first or the
// last trial won, or none did. The two times then call for an exponent the
// grid does not reach, and the model misses the nearer point by more than
// the grid's own spacing would leave.
bool AtEdgeOfGrid(const FitOutcome& outcome);

// What a search keeps of one trial.
struct TrialScore {
  float error = 0;
  bool scalesFinite = true;
};

// Tries every exponent of `grid` in turn with `score`, keeping the first of
// the least error; the outcome's scale is left for the caller.
template <class Score>
FitOutcome SearchGrid(const TrialGrid& grid, BreakCheck breakCheck, Score score) {
  FitOutcome outcome;
  outcome.bestError = kStartingError;
  outcome.exponent = 0;
  for (float trialExponent = grid.first; trialExponent <= grid.limit;
       trialExponent = NextTrialExponent(trialExponent, grid.step)) {
    breakCheck();
    ++outcome.trials;
    const TrialScore trial = score(trialExponent);
    outcome.scalesFinite = outcome.scalesFinite && trial.scalesFinite;
    // Strictly less: on a tie the earlier, lower exponent stays.
    if (trial.error < outcome.bestError) {
      outcome.bestError = trial.error;
      outcome.exponent = trialExponent;
      outcome.bestTrial = outcome.trials;
    }
  }
  return outcome;
}

// The whole search for the given points, with the ramp constants of `model`,
// over `grid`. `breakCheck` is called once at the start of every trial.
FitOutcome SearchExponent(const RunModel& model, const FitPoints& points, BreakCheck breakCheck,
                          const TrialGrid& grid = kDialogueGrid);

// Sets exponent, scale and bestError of `model` afresh for the pair, with
// its ramp constants, and returns the whole outcome. Prints nothing. A pair
// the fit cannot use (a time of 0 or below) gives scales that are not
// finite singles.
FitOutcome FitRunModel(RunModel& model, const TimingPair& pair, const EnteredTimes& times,
                       BreakCheck breakCheck, const TrialGrid& grid = kDialogueGrid);

// Writes the outcome's exponent, scale and best error into `model`.
void TakeFit(RunModel& model, const FitOutcome& outcome);

}  // namespace sprintova::engine
