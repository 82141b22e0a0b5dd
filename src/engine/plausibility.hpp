#pragma once
// Whether a real run down a drag strip could have produced a pair of times.
// A pair that starts at 60 ft is judged by its 60 ft time; the 1/8 and 1/4
// mile pair by the ratio of its two times. Both ranges are closed.

#include <bit>

#include "engine/run_records.hpp"
#include "engine/timing_pairs.hpp"

namespace sprintova::engine {

inline constexpr float kLowest60ftTime = 1.0f;
inline constexpr float kHighest60ftTime = 3.0f;
// The singles nearest to 1.45 and 1.65.
inline constexpr float kLowestRatio = std::bit_cast<float>(0x3FB9999Au);
inline constexpr float kHighestRatio = std::bit_cast<float>(0x3FD33333u);

enum class Plausibility {
  Plausible,
  SixtyFootOutOfRange,
  RatioOutOfRange,  // also when there is no 1/8 mile time to divide by
};

Plausibility JudgeTimes(const TimingPair& pair, const EnteredTimes& times);

// The farther time over the nearer, as a single: what the 1/8 and 1/4 mile
// pair is judged by. The nearer time must not be 0.
float EnteredRatio(const TimingPair& pair, const EnteredTimes& times);

inline bool TimesArePlausible(const TimingPair& pair, const EnteredTimes& times) {
  return JudgeTimes(pair, times) == Plausibility::Plausible;
}

}  // namespace sprintova::engine
