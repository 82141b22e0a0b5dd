/*
 * Evaluates the distance formula of the run model and solves it for the scale that meets a given
 * point, all in extended precision.
 */
#include "engine/run_model.hpp"

#include <cmath>

namespace sprintova::engine {

Extended Power(float base, float exponent) {
  if (exponent == 0) return 1;  // also for base 0: an exponent-0 model starts at a third of its scale
  if (base == 0) return 0;
  if (exponent == 1) return Ext(base);
  return powl(Ext(base), Ext(exponent));
}

Extended RampFactor(const RunModel& model, float t) {
  // With the default constants, t = 2 gives 1 - 1 / 3.5, about 0.714.
  return 1 - 1 / (Power(t, model.rampExponent) + Ext(model.rampOffset));
}

Extended ModelDistance(const RunModel& model, float t) {
  return RampFactor(model, t) * Ext(model.scale) * Power(t, model.exponent);
}

Extended PointScale(const RunModel& model, std::int16_t distance, float time, float exponent) {
  return PointScale(distance, time, RampFactor(model, time), exponent);
}

Extended PointScale(std::int16_t distance, float time, Extended rampFactor, float exponent) {
  // A time of 0 makes this 0 for any nonzero exponent, and the division then yields infinity.
  const Extended power = Power(time, exponent);
  return Extended(distance) / (rampFactor * power);
}

}  // namespace sprintova::engine
