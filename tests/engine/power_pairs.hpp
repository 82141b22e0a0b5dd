#pragma once
// Random pairs of a base and an exponent as the engine makes them, for the
// power's comparisons with MPFR.

#include <bit>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/exponent_fit.hpp"
#include "engine/run_stages.hpp"

namespace sprintova::engine {

// A step time or an entered time, to a trial exponent or, one time in four,
// to any single of the grid's range.
struct PowerPairs {
  std::mt19937_64 random;
  const std::vector<float>& trialExponents;

  float Between(float low, float high) {
    const std::uint32_t from = std::bit_cast<std::uint32_t>(low);
    const std::uint32_t to = std::bit_cast<std::uint32_t>(high);
    return std::bit_cast<float>(from + static_cast<std::uint32_t>(random() % (to - from)));
  }

  float NextBase() {
    switch (random() % 4) {
      case 0: return StepTime(1 + random() % 2000);  // the run's steps
      case 1: return Store(Extended(800 + random() % 8000) / 1000);  // 60 ft, 1/8 mile
      case 2: return Store(Extended(5000 + random() % 25000) / 1000);  // 1/4 mile
      default: return Between(0.01f, 200.0f);  // any single a time may be
    }
  }

  std::pair<float, float> Next() {
    const float base = NextBase();
    const float exponent = random() % 4 == 0
                               ? Between(kFirstTrialExponent, kTrialExponentLimit)
                               : trialExponents[random() % trialExponents.size()];
    return {base, exponent};
  }
};

// The exponents a search over [first, limit] tries, in its order.
inline std::vector<float> GridExponents(float first, float limit,
                                        float step = kTrialExponentStep) {
  std::vector<float> exponents;
  for (float e = first; e <= limit; e = NextTrialExponent(e, step)) exponents.push_back(e);
  return exponents;
}

// The dialogue's 400 trial exponents.
inline std::vector<float> TrialExponents() {
  return GridExponents(kFirstTrialExponent, kTrialExponentLimit);
}

}  // namespace sprintova::engine
