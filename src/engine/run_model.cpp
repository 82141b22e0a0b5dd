/*
 * Evaluates a distance curve, a ramp times a scaled power of time, and solves it for the scale
 * that passes through a given point. Distances at numbered steps draw on tables filled at first
 * use and kept for the process; a model with other ramp constants has its ramp worked out
 * directly. A plan taken from the model lets a stored distance try whole-number arithmetic first
 * and fall back to extended values. The point-scale overloads feed one another and end in a single
 * division.
 */
#include "engine/run_model.hpp"

#include <array>
#include <bit>

namespace sprintova::engine {

Extended RampFactor(const RunModel& model, float t) {
  return 1 - 1 / (Power(t, model.rampExponent) + Ext(model.rampOffset));
}

Extended ModelDistance(const RunModel& model, float t) {
  // RampScaleAtStep forms the same first product, so regrouping the factors here alone could
  // change the last bits and part the two results.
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

// Compares bits, not values, so a table entry stands in only where RampFactor would get identical
// constants. Scale and exponent do not count, as RampFactor reads neither.
bool HasUsualRamp(const RunModel& model) {
  return std::bit_cast<std::uint32_t>(model.rampExponent) ==
             std::bit_cast<std::uint32_t>(kRampExponent) &&
         std::bit_cast<std::uint32_t>(model.rampOffset) ==
             std::bit_cast<std::uint32_t>(kRampOffset);
}

const StepRamps& StepRampsOfProcess() {
  static const StepRamps ramps = MakeStepRamps();
  return ramps;
}

// The ramp factor times the scale at step i, the first product of the model.
Extended RampScaleAtStep(const RunModel& model, std::size_t step, float time) {
  const Extended ramp = HasUsualRamp(model) ? StepRampsOfProcess()[step] : RampFactor(model, time);
  return ramp * Ext(model.scale);
}

// The usual ramp's factors as whole parts, for the distances stored from
// whole numbers; `known` is false where a factor is 0 or not finite.
struct RampParts {
  bool known = false;
  WholeParts parts;
};
using StepRampParts = std::array<RampParts, kLastStep + 1>;

const StepRampParts& StepRampPartsOfProcess() {
  static const StepRampParts table = [] {
    StepRampParts parts{};
    const StepRamps& ramps = StepRampsOfProcess();
    for (std::size_t i = 0; i < parts.size(); ++i)
      parts[i].known = PartsOfExtended(ramps[i], parts[i].parts);
    return parts;
  }();
  return table;
}

}  // namespace

Extended ModelDistanceAtStep(const RunModel& model, std::size_t step) {
  const PowerBase& time = StepBase(step);
  return RampScaleAtStep(model, step, time.base) * Power(time, model.exponent);
}

DistancePlan PlanOfDistances(const RunModel& model) {
  DistancePlan plan;
  plan.steps = &StepBase(0);
  plan.whole = kStagesInWholeNumbers && HasUsualRamp(model) && PartsOf(model.scale, plan.scale);
  if (plan.whole) plan.exponent = RoughExponentOf(model.exponent);
  return plan;
}

// The plan must come from this same model: the whole-number path takes scale and exponent from the
// plan, the fallback from the model. The step must not exceed kLastStep, the tables' last entry.
float StoredDistanceAtStep(const RunModel& model, const DistancePlan& plan, std::size_t step) {
  const PowerBase& time = plan.steps[step];
  if (plan.whole) {
    // The product of ramp and scale, and the distance, in whole numbers.
    const RampParts& ramp = StepRampPartsOfProcess()[step];
    float single = 0;
    if (ramp.known && StoredProductOfRoughPower(ExtendedProductOf(ramp.parts, plan.scale), time,
                                            plan.exponent, single))
      return single;
  }
  return StoredProductOfPower(RampScaleAtStep(model, step, time.base), time, model.exponent);
}

float StoredDistanceAtStep(const RunModel& model, std::size_t step) {
  return StoredDistanceAtStep(model, PlanOfDistances(model), step);
}

// The trial exponent is the argument; model.exponent is not read.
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

// With distance 660, ramp factor 0.6 and power 1 the scale is about 1100, and 0.6 * 1100 * 1 leads
// back to 660.
Extended ScaleOfPower(std::int16_t distance, Extended rampFactor, Extended power) {
  return Extended(distance) / (rampFactor * power);
}

}  // namespace sprintova::engine
