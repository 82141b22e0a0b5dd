#pragma once
// The stored stages of the stepped run, one function each: every one is
// evaluated in extended precision from stored singles and rounded to a single
// once, where the run stores it. The simulation is made of these and nothing
// else, so a test of a stage tests the run.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/extended.hpp"
#include "engine/run_model.hpp"
#include "engine/run_records.hpp"

namespace sprintova::engine {

inline constexpr Extended kFeetPerMile = 5280;
inline constexpr Extended kSecondsPerHour = 3600;
inline constexpr Extended kFeetPerSecondSquaredPerG = 32;
// The two that every step divides by, with their reciprocals.
inline constexpr ExtendedDivisor kFeetPerMileDivisor = DivisorOf(kFeetPerMile);
inline constexpr ExtendedDivisor kSecondsPerHourDivisor = DivisorOf(kSecondsPerHour);

// A trap's first speed waits in the trap's own field as speed + 1000, so it
// keeps only the precision a single has between 1000 and 2000.
inline constexpr Extended kPendingOffset = 1000;

// Step i is at i / 10 s: 0.1 becomes the single nearest to it.
inline float StepTime(std::size_t step) { return Store(Extended(step) / 10); }

inline float StepDistance(const RunModel& model, float stepTime) {
  return Store(ModelDistance(model, stepTime));
}

// The same at step i, StepTime(i), through the process's step tables.
inline float StepDistanceAt(const RunModel& model, std::size_t step) {
  return StoredDistanceAtStep(model, step);
}

// The mean speed over a step, in feet per second. The step's duration comes
// from the two stored times, so it is rarely exactly 0.1 s.
inline float FeetPerSecondOverStep(float distanceBefore, float distance, float timeBefore,
                                   float time) {
  return Store((Ext(distance) - Ext(distanceBefore)) / (Ext(time) - Ext(timeBefore)));
}

// The same over a step whose duration, Ext(time) - Ext(timeBefore), the
// run has as a divisor already.
inline float FeetPerSecondOverStep(float distanceBefore, float distance,
                                   const ExtendedDivisor& duration) {
  return Store((Ext(distance) - Ext(distanceBefore)) / duration);
}

inline float MphOfFeetPerSecond(float feetPerSecond) {
  return Store(Ext(feetPerSecond) * kSecondsPerHour / kFeetPerMileDivisor);
}

inline float MphGained(float speedBefore, float speed) {
  return Store(Ext(speed) - Ext(speedBefore));
}

inline float FeetPerSecondOfMph(float mph) {
  return Store(Ext(mph) * kFeetPerMile / kSecondsPerHourDivisor);
}

// The acceleration over a step, in ft/s^2, from the feet per second gained.
inline float PerSecondOverStep(float feetPerSecondGained, float timeBefore, float time) {
  return Store(Ext(feetPerSecondGained) / (Ext(time) - Ext(timeBefore)));
}

inline float PerSecondOverStep(float feetPerSecondGained, const ExtendedDivisor& duration) {
  return Store(Ext(feetPerSecondGained) / duration);
}

// The fraction of a step at which `mark` (feet or mph) is crossed.
inline float CrossFraction(std::int16_t mark, float before, float after) {
  return Store((mark - Ext(before)) / (Ext(after) - Ext(before)));
}

// A time or a speed at a crossing, on the straight line between two steps.
inline float AtCrossing(float before, float after, float crossFraction) {
  return Store((Ext(after) - Ext(before)) * Ext(crossFraction) + Ext(before));
}

// The G at a speed crossing, taken with the absolute change of the
// acceleration: where it rises over the step this lies below the earlier
// step's value rather than between the two.
inline float GForceAtCrossing(float accelBefore, float accel, float crossFraction) {
  return Store((Ext(accelBefore) - Abs(Ext(accel) - Ext(accelBefore)) * Ext(crossFraction)) /
               kFeetPerSecondSquaredPerG);
}

inline float PendingTrap(float speed) { return Store(Ext(speed) + kPendingOffset); }

// The trap speed: the mean of the pending speed and the speed at the step
// past the trap's end.
inline float TrapMean(float pending, float speed) {
  return Store(((Ext(pending) - kPendingOffset) + Ext(speed)) / 2);
}

}  // namespace sprintova::engine
