#pragma once
// The run model's operations. Results are extended values; callers round
// them when they store them.

#include <cstddef>
#include <cstdint>

#include "engine/extended.hpp"
#include "engine/power.hpp"
#include "engine/run_records.hpp"

namespace sprintova::engine {

// 1 - 1 / (t^rampExponent + rampOffset): a third at the start, rising towards
// 1; it holds the model below the pure power law early in the run.
Extended RampFactor(const RunModel& model, float t);

// The model's distance in feet after t seconds, multiplied left to right:
// (ramp factor * scale) * t^exponent.
Extended ModelDistance(const RunModel& model, float t);

// The same at step i of the run, t = StepTime(i), with the same bits: the
// step's ramp factor (at the usual ramp) and logarithm come from tables that
// the process fills once, since every calculation meets the same steps.
Extended ModelDistanceAtStep(const RunModel& model, std::size_t step);

// Store(ModelDistanceAtStep(model, step)), the distance the run stores, with
// the same bits: from the power's bounds when the product rounds to the same
// single at both, as it nearly always does (in whole numbers, from a rough
// power: StoredProductOfRoughPower), and from Power otherwise.
float StoredDistanceAtStep(const RunModel& model, std::size_t step);

// What a run's stored distances share, taken once a run: whether they are
// worked out in whole numbers (with the usual ramp, where the extended
// format is not the hardware's), the scale's parts and the exponent.
struct DistancePlan {
  bool whole = false;
  WholeParts scale;
  RoughExponent exponent;
  // The process's step bases, StepBase(0) to StepBase(kLastStep), in place.
  const PowerBase* steps = nullptr;
};

DistancePlan PlanOfDistances(const RunModel& model);

// StoredDistanceAtStep by the model's plan, with the same bits.
float StoredDistanceAtStep(const RunModel& model, const DistancePlan& plan, std::size_t step);

// distance / (ramp factor * power): the scale through a point whose time is
// already raised to the exponent.
Extended ScaleOfPower(std::int16_t distance, Extended rampFactor, Extended power);

// The scale with which the model passes through (time, distance) at the given
// exponent: distance / (ramp factor * time^exponent).
Extended PointScale(const RunModel& model, std::int16_t distance, float time, float exponent);

// The same, with the ramp factor of `time` already taken: it does not depend
// on the exponent, so a fit takes it once per point for all of its trials.
Extended PointScale(std::int16_t distance, float time, Extended rampFactor, float exponent);

// The same with the time's logarithm already taken, as a fit takes it once
// per point for all of its trials.
Extended PointScale(std::int16_t distance, const PowerBase& time, Extended rampFactor,
                    float exponent);

}  // namespace sprintova::engine
