#pragma once
// One calculation of a pair of times: the fit of the run model to the two
// timing points and the simulated run of the fitted model, done once. The
// same result decides whether the pair can be used and gives its figures.

#include "engine/break_check.hpp"
#include "engine/estimate_fields.hpp"
#include "engine/exponent_fit.hpp"
#include "engine/run_records.hpp"
#include "engine/timing_pairs.hpp"
#include "engine/trap_fit.hpp"

namespace sprintova::engine {

struct Calculation {
  // False when a time of the pair is not a positive finite number, or a scale
  // of the fit or a value of the run leaves the single range. The model and
  // figures are then of no use.
  bool usable = false;
  RunModel model;
  // Whether the fit ended at the edge of its exponent grid (exponent_fit.hpp):
  // the figures are then the model's, for a run it cannot follow.
  bool fitAtGridEdge = false;
  RunEstimates estimates;
  EstimateSet written;  // the figures whose marks the run passed
};

// The model is fitted afresh from the ramp constants, over `grid`. The
// figures start from `start`, and those whose marks the run does not pass
// keep their values there. `run` is the stepped run, overwritten.
// `breakCheck` is called in every pass of the fit and the run.
Calculation Calculate(const TimingPair& pair, const EnteredTimes& times, const RunEstimates& start,
                      SimulatedRun& run, BreakCheck breakCheck,
                      const TrialGrid& grid = kDialogueGrid);

// The same from the elapsed time and the trap speed at one mark
// (trap_fit.hpp). Usable only when both are positive finite numbers.
Calculation CalculateFromTrap(const TrapPoint& point, const RunEstimates& start,
                              SimulatedRun& run, BreakCheck breakCheck,
                              const TrialGrid& grid = kDialogueGrid);

}  // namespace sprintova::engine
