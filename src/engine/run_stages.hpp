#pragma once
// The stored stages of the stepped run, one function each: every one is
// evaluated in extended precision from stored singles and rounded to a single
// once, where the run stores it. The simulation is made of these and nothing
// else, so a test of a stage tests the run.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/extended.hpp"
#include "engine/rounded_twice.hpp"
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

inline float StepDistanceAt(const RunModel& model, const DistancePlan& plan, std::size_t step) {
  return StoredDistanceAtStep(model, plan, step);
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

// A step's duration, Ext(time) - Ext(timeBefore), as the divisor that the
// extended stages take and, where its two times are normal, in whole
// numbers (rounded_twice.hpp), for the stages that round once.
struct StepDuration {
  ExtendedDivisor divisor = DivisorOf(1);
  bool whole = false;
  WholeParts parts;
};

inline StepDuration DurationOf(float timeBefore, float time) {
  StepDuration duration{DivisorOf(Ext(time) - Ext(timeBefore)), false, {}};
  WholeParts before, after;
  duration.whole = PartsOf(timeBefore, before) && PartsOf(time, after) &&
                   ExactDifference(after, before, duration.parts) && !duration.parts.negative &&
                   duration.parts.significand < std::uint64_t{1} << 40;
  return duration;
}

// The stages that every step stores, in whole numbers, from and to the
// parts of normal singles (PartsOf, SingleOf): each gives the single its
// extended evaluation stores, or false where rounded_twice.hpp leaves it to
// that evaluation. Each rounds once in the extended format: a difference of
// two singles is exact there (their last places lie at most 38 places
// apart, or ExactDifference declines), and so is a single times 3600 or
// 5280, of at most 32 bits: v 3600 / 5280 is then v 15 / 22 rounded, and
// v 5280 / 3600 is v 22 / 15.
namespace whole {

[[gnu::always_inline]] inline bool FeetPerSecondOverStep(const WholeParts& distanceBefore,
                                                         const WholeParts& distance,
                                                         const StepDuration& duration,
                                                         WholeParts& feetPerSecond) {
  WholeParts gained;
  return duration.whole && ExactDifference(distance, distanceBefore, gained) &&
         QuotientRoundedTwice(gained.significand, gained.exponent, duration.parts.significand,
                              duration.parts.exponent, gained.negative, feetPerSecond);
}

[[gnu::always_inline]] inline bool MphOfFeetPerSecond(const WholeParts& feetPerSecond,
                                                      WholeParts& mph) {
  return QuotientRoundedTwice(feetPerSecond.significand * 15, feetPerSecond.exponent, 22, 0,
                              feetPerSecond.negative, mph);
}

[[gnu::always_inline]] inline bool MphGained(const WholeParts& speedBefore,
                                             const WholeParts& speed, WholeParts& gained) {
  WholeParts difference;
  return ExactDifference(speed, speedBefore, difference) &&
         RoundTwice(difference.significand, false, difference.exponent, difference.negative,
                    gained);
}

[[gnu::always_inline]] inline bool FeetPerSecondOfMph(const WholeParts& mph,
                                                      WholeParts& feetPerSecond) {
  return QuotientRoundedTwice(mph.significand * 22, mph.exponent, 15, 0, mph.negative,
                              feetPerSecond);
}

[[gnu::always_inline]] inline bool PerSecondOverStep(const WholeParts& feetPerSecondGained,
                                                     const StepDuration& duration,
                                                     WholeParts& accel) {
  return duration.whole &&
         QuotientRoundedTwice(feetPerSecondGained.significand, feetPerSecondGained.exponent,
                              duration.parts.significand, duration.parts.exponent,
                              feetPerSecondGained.negative, accel);
}

// A step's speed, and the acceleration on to it: the stages above chained,
// each single between them kept as its parts rather than put together and
// taken apart again.
[[gnu::always_inline]] inline bool StepSpeed(const WholeParts& distanceBefore,
                                             const WholeParts& distance,
                                             const StepDuration& duration, WholeParts& speed) {
  WholeParts feetPerSecond;
  return FeetPerSecondOverStep(distanceBefore, distance, duration, feetPerSecond) &&
         MphOfFeetPerSecond(feetPerSecond, speed);
}

[[gnu::always_inline]] inline bool StepAccel(const WholeParts& speedBefore,
                                             const WholeParts& speed,
                                             const StepDuration& duration, WholeParts& accel) {
  WholeParts gained, feetPerSecond;
  return MphGained(speedBefore, speed, gained) && FeetPerSecondOfMph(gained, feetPerSecond) &&
         PerSecondOverStep(feetPerSecond, duration, accel);
}

}  // namespace whole

[[gnu::always_inline]] inline float FeetPerSecondOverStep(float distanceBefore, float distance,
                                                          const StepDuration& duration) {
  WholeParts before, after, single;
  if (kStagesInWholeNumbers && PartsOf(distanceBefore, before) && PartsOf(distance, after) &&
      whole::FeetPerSecondOverStep(before, after, duration, single))
    return SingleOf(single);
  return FeetPerSecondOverStep(distanceBefore, distance, duration.divisor);
}

[[gnu::always_inline]] inline float MphOfFeetPerSecond(float feetPerSecond) {
  WholeParts v, single;
  if (kStagesInWholeNumbers && PartsOf(feetPerSecond, v) && whole::MphOfFeetPerSecond(v, single))
    return SingleOf(single);
  return Store(Ext(feetPerSecond) * kSecondsPerHour / kFeetPerMileDivisor);
}

[[gnu::always_inline]] inline float MphGained(float speedBefore, float speed) {
  WholeParts before, after, single;
  if (kStagesInWholeNumbers && PartsOf(speedBefore, before) && PartsOf(speed, after) &&
      whole::MphGained(before, after, single))
    return SingleOf(single);
  return Store(Ext(speed) - Ext(speedBefore));
}

[[gnu::always_inline]] inline float FeetPerSecondOfMph(float mph) {
  WholeParts v, single;
  if (kStagesInWholeNumbers && PartsOf(mph, v) && whole::FeetPerSecondOfMph(v, single))
    return SingleOf(single);
  return Store(Ext(mph) * kFeetPerMile / kSecondsPerHourDivisor);
}

// The acceleration over a step, in ft/s^2, from the feet per second gained.
inline float PerSecondOverStep(float feetPerSecondGained, float timeBefore, float time) {
  return Store(Ext(feetPerSecondGained) / (Ext(time) - Ext(timeBefore)));
}

inline float PerSecondOverStep(float feetPerSecondGained, const ExtendedDivisor& duration) {
  return Store(Ext(feetPerSecondGained) / duration);
}

[[gnu::always_inline]] inline float PerSecondOverStep(float feetPerSecondGained,
                                                      const StepDuration& duration) {
  WholeParts gained, single;
  if (kStagesInWholeNumbers && PartsOf(feetPerSecondGained, gained) &&
      whole::PerSecondOverStep(gained, duration, single))
    return SingleOf(single);
  return PerSecondOverStep(feetPerSecondGained, duration.divisor);
}

// The speed over a step and the acceleration on to it, from the stored
// values of the step before and this one: each stage stored in turn.
inline float StepSpeed(float distanceBefore, float distance, const StepDuration& duration) {
  return MphOfFeetPerSecond(FeetPerSecondOverStep(distanceBefore, distance, duration));
}

inline float StepAccel(float speedBefore, float speed, const StepDuration& duration) {
  return PerSecondOverStep(FeetPerSecondOfMph(MphGained(speedBefore, speed)), duration);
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
