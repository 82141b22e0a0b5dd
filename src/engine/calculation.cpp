#include "engine/calculation.hpp"

#include <cmath>

#include "engine/exponent_fit.hpp"
#include "engine/simulate_run.hpp"

namespace sprintova::engine {
namespace {

bool PositiveFinite(float time) { return std::isfinite(time) && time > 0; }

// The run of a fit whose outcome is known.
void SimulateFitted(Calculation& result, const FitOutcome& fit, SimulatedRun& run,
                    BreakCheck breakCheck) {
  if (!fit.scalesFinite) return;
  result.fitAtGridEdge = AtEdgeOfGrid(fit);
  result.written = SimulateRun(result.model, run, result.estimates, breakCheck);
  result.usable = RunIsFinite(run, result.estimates);
}

}  // namespace

Calculation Calculate(const TimingPair& pair, const EnteredTimes& times, const RunEstimates& start,
                      SimulatedRun& run, BreakCheck breakCheck, const TrialGrid& grid) {
  Calculation result;  // its model holds the ramp constants, and nothing fitted yet
  result.estimates = start;
  // A time of 0 would divide by zero, and a negative time would call for a
  // power of a negative number: such a pair is refused before the fit. A
  // time so small that a scale of the fit, or a distance, speed or
  // acceleration of the run, leaves the single range is refused after it.
  if (!PositiveFinite(NearTime(pair, times)) || !PositiveFinite(FarTime(pair, times)))
    return result;

  const FitOutcome fit = FitRunModel(result.model, pair, times, breakCheck, grid);
  SimulateFitted(result, fit, run, breakCheck);
  return result;
}

Calculation CalculateFromTrap(const TrapPoint& point, const RunEstimates& start,
                              SimulatedRun& run, BreakCheck breakCheck, const TrialGrid& grid) {
  Calculation result;  // its model holds the ramp constants, and nothing fitted yet
  result.estimates = start;
  if (!PositiveFinite(point.time) || !PositiveFinite(point.trapMph)) return result;
  const FitOutcome fit = SearchExponentToTrap(result.model, point, breakCheck, grid);
  TakeFit(result.model, fit);
  SimulateFitted(result, fit, run, breakCheck);
  return result;
}

}  // namespace sprintova::engine
