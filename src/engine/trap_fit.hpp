#pragma once
// The fit of the run model to the elapsed time and the trap speed at one
// mark, the two figures every slip and scoreboard gives: the scale makes the
// run pass through the time, and of the same trial exponents the one is kept
// whose run gives the trap speed nearest the entered one. The trap speed of a
// trial is the one the stepped run would give (the mean of the step speeds at
// the first steps past either end of the trap), found from the few steps
// around the trap's two ends without stepping the whole run.

#include <cstdint>

#include "engine/break_check.hpp"
#include "engine/exponent_fit.hpp"
#include "engine/run_records.hpp"
#include "engine/strip_marks.hpp"

namespace sprintova::engine {

struct TrapPoint {
  std::int16_t feet = 0;  // the mark: its time and the trap that ends there
  float time = 0;         // seconds
  float trapMph = 0;      // the entered trap speed
};

// The trap speed that the stepped run of `model` gives at the trap ending
// at `feet`: 0 when the run does not complete the trap, as the stepped run
// shows it. `guessTime` is where the run is thought to reach the mark, only
// to start the search near it.
float TrapSpeedOfModel(const RunModel& model, std::int16_t feet, float guessTime);

struct TrapTrial {
  float trialExponent = 0, scale = 0, trapMph = 0, trialError = 0;
};
TrapTrial EvaluateTrapTrial(const RunModel& model, const TrapPoint& point, float trialExponent);

// The whole search over `grid`, with the ramp constants of `model`. The
// outcome's bestError is the trap speed's miss, in mph, and its scale the
// one through the time at the winning exponent. `breakCheck` is called once
// at the start of every trial.
FitOutcome SearchExponentToTrap(const RunModel& model, const TrapPoint& point,
                                BreakCheck breakCheck, const TrialGrid& grid = kDialogueGrid);

}  // namespace sprintova::engine
