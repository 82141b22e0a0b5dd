// A fit's powers come from a series, each from the one before: they must be
// Power's to the last bit, along a whole grid and whatever order the
// exponents come in.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/exponent_fit.hpp"
#include "engine/power.hpp"
#include "extended_bits.hpp"
#include "power_pairs.hpp"

namespace sprintova::engine {
namespace {

// Whether the series gives Power's bits at every exponent of the sequence.
testing::AssertionResult SeriesIsPower(float base, const std::vector<float>& exponents) {
  PowerSeries series{.base = BaseOf(base)};
  for (std::size_t k = 0; k < exponents.size(); ++k) {
    const ExtendedBits got = BitsOf(NextPower(series, exponents[k]));
    const ExtendedBits want = BitsOf(Power(base, exponents[k]));
    if (got != want)
      return testing::AssertionFailure() << base << " ^ " << exponents[k] << " (exponent " << k
                                         << "): " << got << ", not " << want;
  }
  return testing::AssertionSuccess();
}

TEST(PowerSeries, IsPowerAlongTheGrids) {
  const std::vector<float> grids[] = {
      GridExponents(kFirstTrialExponent, kTrialExponentLimit, kTrialExponentStep),  // dialogue
      GridExponents(1.3f, 1.9f, kTrialExponentStep),                               // slips' model
      GridExponents(0.5f, 3.0f, kTrialExponentStep),  // across binades
      GridExponents(1.0f, 1.5f, 0.0625f),             // whole and halving powers
  };
  std::mt19937_64 random(24);
  const std::vector<float> trials = TrialExponents();
  PowerPairs pairs{random, trials};
  for (const std::vector<float>& grid : grids) {
    for (int i = 0; i < 150; ++i) ASSERT_TRUE(SeriesIsPower(pairs.Next().first, grid));
    for (float base : {1.5f, 10.0f, 0.5f, 2.0f, 4.0f, 0.01f, 200.0f, 0.999999940f, 1.00000012f})
      ASSERT_TRUE(SeriesIsPower(base, grid));
  }
}

TEST(PowerSeries, IsPowerWhateverOrderTheExponentsComeIn) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> sequences[] = {
      {1.5f, 1.5f, 1.5f},                            // the same again
      {1.8f, 1.7f, 1.6f, 1.5f},                      // falling
      {1.4f, 1.401f, 1.403f, 1.404f, 1.41f, 1.42f},  // uneven steps
      {1.9f, 1.95f, 2.0f, 2.05f},                    // into the next binade
      {1.4f, 0.0f, 1.4f, 1.0f, 1.401f, -1.5f, 1.402f, nan, 1.403f, kInf, 1.404f},
      {100.0f, 101.0f, 102.0f, 103.0f, 104.0f},      // towards the range's edge
      {3000.0f, 3000.5f, 3001.0f, 3001.5f},          // beyond it, for large bases
      {-3000.0f, -2999.5f, -2999.0f},                // towards 0
      {1e-30f, 2e-30f, 3e-30f, 4e-30f},              // exponents near 0
  };
  for (const std::vector<float>& sequence : sequences)
    for (float base : {1.5f, 10.0f, 0.5f, 2.0f, 0.0f, 1.0f, 3e38f, 1e-40f, kInf})
      EXPECT_TRUE(SeriesIsPower(base, sequence));
}

}  // namespace
}  // namespace sprintova::engine
