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

  std::pair<float, float> Next() {
    float base;
    switch (random() % 4) {
      case 0: base = StepTime(1 + random() % 2000); break;  // the run's steps
      case 1: base = Store(Extended(800 + random() % 8000) / 1000); break;  // 60 ft, 1/8 mile
      case 2: base = Store(Extended(5000 + random() % 25000) / 1000); break;  // 1/4 mile
      default: base = Between(0.01f, 200.0f);  // any single a time may be
    }
    const float exponent = random() % 4 == 0
                               ? Between(kFirstTrialExponent, kTrialExponentLimit)
                               : trialExponents[random() % trialExponents.size()];
    return {base, exponent};
  }
};

inline std::vector<float> TrialExponents() {
  std::vector<float> exponents;
  for (float e = kFirstTrialExponent; e <= kTrialExponentLimit; e = NextTrialExponent(e))
    exponents.push_back(e);
  return exponents;
}

}  // namespace sprintova::engine
