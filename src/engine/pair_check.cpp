#include "engine/pair_check.hpp"

#include <cmath>
#include <optional>

#include "engine/exponent_fit.hpp"
#include "engine/simulate_run.hpp"

namespace sprintova::engine {
namespace {

bool PositiveFinite(float time) { return std::isfinite(time) && time > 0; }

}  // namespace

bool PairCanBeFitted(std::int16_t inputChoice, const EnteredTimes& times) {
  const std::optional<FitPoints> points = ChooseFitPoints(inputChoice, times);
  if (!points) return false;

  // A pair the fit cannot use is refused like an implausible one: a time of 0
  // would divide by zero, a negative time would call for a power of a
  // negative number, and a time so small that a scale of the fit, or a
  // distance, speed or acceleration of the run, leaves the single range would
  // overflow.
  if (!PositiveFinite(points->nearPoint.time) || !PositiveFinite(points->farPoint.time)) {
    return false;
  }

  const RunModel constants;  // the ramp constants are fixed for the whole program
  const FitOutcome outcome = SearchExponent(constants, *points, kNoBreakCheck);
  if (!outcome.scalesFinite) return false;

  RunModel model = constants;
  model.exponent = outcome.exponent;
  model.scale = outcome.scale;
  model.bestError = outcome.bestError;
  SimulatedRun run;
  RunEstimates estimates;
  SimulateRun(model, run, estimates, kNoBreakCheck);
  return RunIsFinite(run, estimates);
}

}  // namespace sprintova::engine
