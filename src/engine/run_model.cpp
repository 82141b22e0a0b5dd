#include "engine/run_model.hpp"

#include <array>
#include <bit>

namespace sprintova::engine {

Extended RampFactor(const RunModel& model, float t) {
  return 1 - 1 / (Power(t, model.rampExponent) + Ext(model.rampOffset));
}

Extended ModelDistance(const RunModel& model, float t) {
  return RampFactor(model, t) * Ext(model.scale) * Power(t, model.exponent);
}

namespace {

using StepRamps = std::array<Extended, kLastStep + 1>;

StepRamps MakeStepRamps() {
  const RunModel usual;
  StepRamps ramps{};
  for (std::size_t i = 0; i < ramps.size(); ++i) ramps[i] = RampFactor(usual, StepBase(i).base);
  return ramps;
}

bool HasUsualRamp(const RunModel& model) {
  return std::bit_cast<std::uint32_t>(model.rampExponent) ==
             std::bit_cast<std::uint32_t>(kRampExponent) &&
         std::bit_cast<std::uint32_t>(model.rampOffset) ==
             std::bit_cast<std::uint32_t>(kRampOffset);
}

// The ramp factor times the scale at step i, the first product of the model.
Extended RampScaleAtStep(const RunModel& model, std::size_t step, float time) {
  static const StepRamps ramps = MakeStepRamps();
  const Extended ramp = HasUsualRamp(model) ? ramps[step] : RampFactor(model, time);
  return ramp * Ext(model.scale);
}

}  // namespace

Extended ModelDistanceAtStep(const RunModel& model, std::size_t step) {
  const PowerBase time = StepBase(step);
  return RampScaleAtStep(model, step, time.base) * Power(time, model.exponent);
}

float StoredDistanceAtStep(const RunModel& model, std::size_t step) {
  const PowerBase time = StepBase(step);
  return StoredProductOfPower(RampScaleAtStep(model, step, time.base), time, model.exponent);
}

Extended PointScale(const RunModel& model, std::int16_t distance, float time, float exponent) {
  return PointScale(distance, time, RampFactor(model, time), exponent);
}

Extended PointScale(std::int16_t distance, float time, Extended rampFactor, float exponent) {
  return PointScale(distance, BaseOf(time), rampFactor, exponent);
}

Extended PointScale(std::int16_t distance, const PowerBase& time, Extended rampFactor,
                    float exponent) {
  return ScaleOfPower(distance, rampFactor, Power(time, exponent));
}

Extended ScaleOfPower(std::int16_t distance, Extended rampFactor, Extended power) {
  return Extended(distance) / (rampFactor * power);
}

}  // namespace sprintova::engine
