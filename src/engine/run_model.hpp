#pragma once
// The run model's operations. Results are extended values; callers round
// them when they store them.

#include <cstdint>

#include "engine/extended.hpp"
#include "engine/run_records.hpp"

namespace sprintova::engine {

// base raised to exponent, for bases of 0 or more: 1 for an exponent of 0
// (base 0 included), 0 for base 0, otherwise powl. An exponent of 1 gives
// the base itself, as powl would: the ramp's power of the time is its base
// at every call, and a calculation then calls powl only for the fitted and
// trial exponents.
Extended Power(float base, float exponent);

// 1 - 1 / (t^rampExponent + rampOffset): a third at the start, rising towards
// 1; it holds the model below the pure power law early in the run.
Extended RampFactor(const RunModel& model, float t);

// The model's distance in feet after t seconds, multiplied left to right:
// (ramp factor * scale) * t^exponent.
Extended ModelDistance(const RunModel& model, float t);

// The scale with which the model passes through (time, distance) at the given
// exponent: distance / (ramp factor * time^exponent).
Extended PointScale(const RunModel& model, std::int16_t distance, float time, float exponent);

// The same, with the ramp factor of `time` already taken: it does not depend
// on the exponent, so a fit takes it once per point for all of its trials.
Extended PointScale(std::int16_t distance, float time, Extended rampFactor, float exponent);

}  // namespace sprintova::engine
