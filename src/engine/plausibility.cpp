/*
 * Judges a pair by one number, chosen by whether its nearer mark is at 60 ft.
 */
#include "engine/plausibility.hpp"

#include "engine/extended.hpp"

namespace sprintova::engine {

float EnteredRatio(const TimingPair& pair, const EnteredTimes& times) {
  return Store(Ext(FarTime(pair, times)) / Ext(NearTime(pair, times)));
}

Plausibility JudgeTimes(const TimingPair& pair, const EnteredTimes& times) {
  const float nearTime = NearTime(pair, times);
  if (pair.nearMark->feet == 60) {
    const bool inRange = !(nearTime < kLowest60ftTime || nearTime > kHighest60ftTime);
    return inRange ? Plausibility::Plausible : Plausibility::SixtyFootOutOfRange;
  }
  // Tested first because EnteredRatio divides by this time.
  if (nearTime == 0.0f) return Plausibility::RatioOutOfRange;
  const float enteredRatio = EnteredRatio(pair, times);
  // Times of 8.0 and 12.4 s give 1.55, which is accepted.
  const bool inRange = !(enteredRatio < kLowestRatio || enteredRatio > kHighestRatio);
  return inRange ? Plausibility::Plausible : Plausibility::RatioOutOfRange;
}

}  // namespace sprintova::engine
