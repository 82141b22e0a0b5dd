// Power against MPFR's power rounded to nearest at 64 bits: on random pairs
// from the engine's own arguments and on the edges of its domain.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/power.hpp"
#include "extended_bits.hpp"
#include "mpfr_power.hpp"
#include "power_pairs.hpp"

namespace sprintova::engine {
namespace {

// Power and BoundsOfPower are both held to one reference, MpfrPower. Power must equal it exactly,
// with no tolerance, while known bounds must enclose it and lie close together. Each function is
// tried on 300000 pairs drawn with a fixed seed, so a failure recurs on the next run, and then on
// kEdgeCases, which both share.
TEST(Power, IsMpfrsOnTheEnginesPairs) {
  const std::vector<float> exponents = TrialExponents();
  // PowerPairs keeps only a reference to the exponents, so the vector has to outlive it.
  PowerPairs pairs{std::mt19937_64(24), exponents};
  int differ = 0;
  for (int i = 0; i < 300000; ++i) {
    const auto [base, exponent] = pairs.Next();
    const long double got = AsLongDouble(Power(base, exponent));
    const long double want = MpfrPower(base, exponent);
    // The count rises on every mismatch but only the first ten are printed: 25 mismatches give ten
    // messages, and the check after the loop still reports 25.
    if (got != want && ++differ <= 10)
      ADD_FAILURE() << std::hexfloat << base << " ^ " << exponent << ": " << got << ", not "
                    << want;
  }
  EXPECT_EQ(differ, 0);
}

struct EdgeCase {
  const char* name;
  float base, exponent;
};

// 2^-149, a subnormal; kLeastNormal is 2^-126.
constexpr float kLeast = std::numeric_limits<float>::denorm_min();
constexpr float kLeastNormal = std::numeric_limits<float>::min();
constexpr float kGreatest = std::numeric_limits<float>::max();

// The exact cases can be checked by hand: 2.25 is 1.5^2, so 2.25^1.5 is 1.5^3 = 3.375. 16777215 is
// 2^24 - 1, so its cube needs 72 bits and must be rounded to 64.
const EdgeCase kEdgeCases[] = {
    {"0 to a trial exponent", 0.0f, 1.4f},
    {"0 to the zero", 0.0f, 0.0f},
    {"a time to the zero", 10.5f, 0.0f},
    {"a time to the first power", 10.5f, 1.0f},
    {"a square", 7.25f, 2.0f},
    {"a cube of 72 bits", 16777215.0f, 3.0f},
    {"a cube exactly halfway between two extended values", 2726297.0f, 3.0f},
    {"57^11, halfway, from 3249^5.5", 3249.0f, 5.5f},
    {"a whole negative power", 3.0f, -2.0f},
    {"a square root", 2.0f, 0.5f},
    {"an exact power of a square", 2.25f, 1.5f},
    {"the least single", kLeast, 1.8f},
    {"the least single to the first trial", kLeast, 1.4f},
    {"the least normal single", kLeastNormal, 1.79901862f},
    {"the greatest single", kGreatest, 1.8f},
    {"the greatest single to the first trial", kGreatest, 1.4f},
    {"just above 1", 1.00000012f, 1.79901862f},
    {"just below 1", 0.99999994f, 1.79901862f},
    {"the first step", 0.1f, 1.5150053501129150390625f},
    {"the last step", 200.0f, 1.79901862f},
    {"the least exponent", 3.0f, kLeast},
    {"1 to any power", 1.0f, 1.79901862f},
    {"beyond the extended range", kGreatest, 200.0f},
    {"below the extended range", kLeastNormal, 100.0f},
};

TEST(Power, IsMpfrsAtTheEdges) {
  for (const EdgeCase& c : kEdgeCases) {
    const long double want = c.base == 0 && c.exponent == 0 ? 1 : MpfrPower(c.base, c.exponent);
    EXPECT_EQ(AsLongDouble(Power(c.base, c.exponent)), want) << c.name;
  }
}

// Where they are known, the bounds hold the correctly rounded power (and so
// Power's), and lie a few dozen units in its last place apart; they are
// known for nearly every pair of the engine.
testing::AssertionResult BoundsHoldThePower(float base, float exponent, bool& known) {
  const PowerBounds bounds = BoundsOfPower(BaseOf(base), exponent);
  // Set before the early return, because unknown bounds count as success and only the caller can
  // notice how often that happens.
  known = bounds.known;
  if (!known) return testing::AssertionSuccess();
  const long double want = MpfrPower(base, exponent);
  const long double low = AsLongDouble(bounds.low), high = AsLongDouble(bounds.high);
  // The last term limits the width to want / 2^57, which is 64 to 128 units in the last place of a
  // 64-bit significand. Known bounds that are both infinite fail here, since their difference is
  // NaN.
  if (low <= want && want <= high && high - low <= std::ldexp(want, -57))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << std::hexfloat << base << " ^ " << exponent << ": " << want
                                     << " not within " << low << " to " << high;
}

TEST(BoundsOfPower, HoldTheCorrectlyRoundedPower) {
  const std::vector<float> exponents = TrialExponents();
  PowerPairs pairs{std::mt19937_64(25), exponents};
  int known = 0;
  constexpr int kPairs = 300000;
  for (int i = 0; i < kPairs; ++i) {
    const auto [base, exponent] = pairs.Next();
    bool isKnown = false;
    ASSERT_TRUE(BoundsHoldThePower(base, exponent, isKnown));
    known += isKnown ? 1 : 0;
  }
  // At least 299701 of the 300000 must be known; without this, bounds that were never known would
  // pass the loop.
  EXPECT_GT(known, kPairs - kPairs / 1000);  // not for base 1, which Power knows
  // The edges of the exponents the bounds take, and Power's own edges.
  for (float exponent : {0x1p-8f, 0x1.fffffep-9f, 3.99999976f, 4.0f, -1.5f})
    for (float base : {0.1f, 0.5f, 1.00000012f, 0.99999994f, 3.0f, 200.0f, kGreatest, kLeast}) {
      bool isKnown = false;
      EXPECT_TRUE(BoundsHoldThePower(base, exponent, isKnown));
    }
  // Here isKnown is ignored, so a case without bounds passes.
  for (const EdgeCase& c : kEdgeCases) {
    bool isKnown = false;
    EXPECT_TRUE(BoundsHoldThePower(c.base, c.exponent, isKnown)) << c.name;
  }
}

}  // namespace
}  // namespace sprintova::engine
