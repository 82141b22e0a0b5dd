/*
 * Checks the distance model of a run from its parts upwards: the power of the time, the ramp
 * factor, the distance they give together with the scale, and the scale that puts the curve
 * through a given point. The last test then holds the per-step functions to the plain ones at the
 * same step's time. Closed-form results are compared exactly or within a narrow tolerance, the
 * per-step ones bit for bit. The tests share no mutable state, so their order does not matter.
 */
#include "engine/run_model.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "engine/run_stages.hpp"
#include "extended_bits.hpp"
#include "extended_near.hpp"

namespace sprintova::engine {
namespace {

struct PowerCase {
  const char* name;
  float base, exponent;
  // Compared for equality, so it must be exact: the last case widens the single nearest 0.1, since
  // 0.1L would differ from it.
  long double want;
};

// Exponent 0 wins over base 0: the model of a fit that found no exponent
// starts at a third of its scale rather than at 0.
constexpr PowerCase kPowerCases[] = {
    {"zero to the zero is one", 0.0f, 0.0f, 1.0L},
    {"any base to the zero is one", 7.25f, 0.0f, 1.0L},
    {"zero to a positive power is zero", 0.0f, 1.4f, 0.0L},
    {"zero to the ramp exponent is zero", 0.0f, 1.0f, 0.0L},
    {"one to a fractional power is one", 1.0f, 1.79901862f, 1.0L},
    {"a whole power is exact", 2.5f, 2.0f, 6.25L},
    {"the ramp exponent leaves the time as it is", 0.1f, 1.0f, static_cast<long double>(0.1f)},
};

TEST(Power, HasItsThreeCases) {
  for (const PowerCase& c : kPowerCases) {
    EXPECT_EQ(AsLongDouble(Power(c.base, c.exponent)), c.want) << c.name;
  }
}

TEST(Power, FractionalPowerIsExtendedNotSingle) {
  // 2^1.5 = 2.828427124746190097...; a single holds only 7 digits of it.
  EXPECT_EXTENDED_NEAR(Power(2.0f, 1.5f), 2.8284271247461900976L, 1e-18L);
}

// The expected values are 1 - 1 / (t^rampExponent + rampOffset) at the default 1 and 1.5: 1 -
// 1/1.5 = 1/3 at 0, and 1 - 1/2.5 = 0.6 at 1.
TEST(RampFactor, RisesFromAThirdTowardsOne) {
  const RunModel model;
  EXPECT_EXTENDED_NEAR(RampFactor(model, 0.0f), 1.0L / 3, 1e-18L);
  EXPECT_EXTENDED_NEAR(RampFactor(model, 1.0f), 0.6L, 1e-18L);
  EXPECT_EXTENDED_NEAR(RampFactor(model, 10.0f), 1 - 1 / 11.5L, 1e-18L);
}

TEST(RampFactor, UsesTheRampConstants) {
  RunModel model;
  model.rampExponent = 2.0f;
  model.rampOffset = 0.5f;
  // At time 2 the square shows: 2^2 + 0.5 = 4.5, where the default exponent would give 2.5.
  EXPECT_EXTENDED_NEAR(RampFactor(model, 2.0f), 1 - 1 / 4.5L, 1e-18L);
}

TEST(ModelDistance, IsZeroAtRestForAPositiveExponent) {
  RunModel model;
  model.exponent = 1.464003f;
  model.scale = 49.66832f;
  EXPECT_EQ(AsLongDouble(ModelDistance(model, 0.0f)), 0.0L);
}

TEST(ModelDistance, StartsAtAThirdOfTheScaleForExponentZero) {
  RunModel model;
  model.exponent = 0;
  model.scale = 983.46533f;
  // 0^0 counts as 1, which leaves scale times 1/3; the long literal is the exact value of the
  // single 983.46533f.
  EXPECT_EXTENDED_NEAR(ModelDistance(model, 0.0f), 983.46533203125L / 3, 1e-14L);
}

TEST(PointScale, PassesTheModelThroughThePoint) {
  RunModel model;
  model.exponent = 1.5f;
  model.scale = Store(PointScale(model, 1320, 10.0f, model.exponent));
  // Storing the scale as a single costs up to 2^-24 of it, about 8e-5 in 1320, hence the wider
  // tolerance.
  EXPECT_EXTENDED_NEAR(ModelDistance(model, 10.0f), 1320.0L, 1e-4L);
}

// The step tables must give every step exactly what the model gives at that
// step's time, at the usual ramp (tabled) and at any other (worked out), and
// the stored distance, from the power's bounds, the bits of its rounding,
// also where the bounds do not apply or the product leaves the singles.
TEST(ModelDistanceAtStep, HasTheBitsOfTheModelAtTheStepsTime) {
  struct ModelCase {
    const char* name;
    float exponent, scale, rampExponent, rampOffset;
  };
  // The bounds cover exponents from 2^-8 up to but not including 4, so neighbouring singles on
  // both sides of each limit are tried.
  const ModelCase cases[] = {
      {"the worked example's fit", 1.79901862f, 49.66832f, kRampExponent, kRampOffset},
      {"exponent 0", 0.0f, 983.46533f, kRampExponent, kRampOffset},
      {"exponent 1", 1.0f, 60.5f, kRampExponent, kRampOffset},
      {"a steep exponent", 2.75f, 3.125f, kRampExponent, kRampOffset},
      {"another ramp offset", 1.6f, 50.0f, kRampExponent, 0.5f},
      {"another ramp exponent", 1.6f, 50.0f, 2.0f, kRampOffset},
      {"ramp offset -0", 1.6f, 50.0f, kRampExponent, -0.0f},
      {"the least exponent of the bounds", 0x1p-8f, 50.0f, kRampExponent, kRampOffset},
      {"below it", 0x1.fffffep-9f, 50.0f, kRampExponent, kRampOffset},
      {"the greatest exponent of the bounds", 3.99999976f, 50.0f, kRampExponent, kRampOffset},
      {"exponent 4", 4.0f, 50.0f, kRampExponent, kRampOffset},
      {"a negative exponent", -1.5f, 50.0f, kRampExponent, kRampOffset},
      {"scale 0", 1.6f, 0.0f, kRampExponent, kRampOffset},
      {"a negative scale", 1.6f, -50.0f, kRampExponent, kRampOffset},
      {"a scale whose distances overflow", 3.5f, 3e38f, kRampExponent, kRampOffset},
      {"a scale whose distances are subnormal", 1.6f, 1e-42f, kRampExponent, kRampOffset},
      {"a scale of NaN", 1.6f, std::numeric_limits<float>::quiet_NaN(), kRampExponent, kRampOffset},
  };
  for (const ModelCase& c : cases) {
    RunModel model;
    model.exponent = c.exponent;
    model.scale = c.scale;
    model.rampExponent = c.rampExponent;
    model.rampOffset = c.rampOffset;
    for (std::size_t step = 0; step <= kLastStep; ++step) {
      // The comparisons below mean something only if the step's base is exactly its time.
      ASSERT_EQ(StepBase(step).base, StepTime(step)) << step;
      // Bits are compared because NaN never equals itself, and 0 and -0 would pass as equal.
      ASSERT_EQ(BitsOf(ModelDistanceAtStep(model, step)),
                BitsOf(ModelDistance(model, StepTime(step))))
          << c.name << ", step " << step;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(StepDistanceAt(model, step)),
                std::bit_cast<std::uint32_t>(StepDistance(model, StepTime(step))))
          << c.name << ", step " << step;
    }
  }
}

}  // namespace
}  // namespace sprintova::engine
