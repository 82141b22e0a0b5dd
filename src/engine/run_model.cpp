#include "engine/run_model.hpp"

namespace sprintova::engine {

Extended RampFactor(const RunModel& model, float t) {
  return 1 - 1 / (Power(t, model.rampExponent) + Ext(model.rampOffset));
}

Extended ModelDistance(const RunModel& model, float t) {
  return RampFactor(model, t) * Ext(model.scale) * Power(t, model.exponent);
}

Extended PointScale(const RunModel& model, std::int16_t distance, float time, float exponent) {
  return PointScale(distance, time, RampFactor(model, time), exponent);
}

Extended PointScale(std::int16_t distance, float time, Extended rampFactor, float exponent) {
  return PointScale(distance, BaseOf(time), rampFactor, exponent);
}

Extended PointScale(std::int16_t distance, const PowerBase& time, Extended rampFactor,
                    float exponent) {
  const Extended power = Power(time, exponent);
  return Extended(distance) / (rampFactor * power);
}

}  // namespace sprintova::engine
