// The engine's arithmetic gives the same bits on every machine: a table of
// values whose bits are known, run on each (x86-64 with the x87, arm64 and
// WebAssembly with the portable type), and on x86-64 the portable type
// against the x87 itself on random operands.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/extended.hpp"
#include "engine/portable_extended.hpp"
#include "engine/power.hpp"
#include "engine/run_model.hpp"
#include "engine/run_stages.hpp"
#include "extended_bits.hpp"

namespace sprintova::engine {
namespace {

struct BitsCase {
  const char* name;
  Extended (*value)();
  ExtendedBits want;
};

const BitsCase kBitsCases[] = {
    {"a sum", [] { return Ext(1.4f) + Ext(0.001f); }, {false, 0xB353F79BC0000000, -63}},
    {"a difference that cancels", [] { return Ext(1.4f) - Ext(1.39999986f); },
     {false, 0x8000000000000000, -86}},
    {"a product", [] { return Ext(1.39999998f) * Ext(3.14159274f); },
     {false, 0x8CBE4C57C9A10000, -61}},
    {"a quotient", [] { return Ext(1.0f) / Ext(3.0f); }, {false, 0xAAAAAAAAAAAAAAAB, -65}},
    {"the ramp factor at 1.3 s", [] { return RampFactor(RunModel{}, 1.3f); },
     {false, 0xA492490A72F04C21, -64}},
    {"a scale through a point", [] { return PointScale(RunModel{}, 1320, 10.0f, 1.5150054f); },
     {false, 0xB0A8D81AF816E2E3, -58}},
    {"a power at a trial", [] { return Power(1.5f, 1.40000463f); },
     {false, 0xE1CEBE9944072F7C, -63}},
    {"a power at a step", [] { return Power(StepTime(1234), 1.79901862f); },
     {false, 0xB4C93B6B17D66EEB, -51}},
    {"a power below 1", [] { return Power(0.1f, 1.5150053501129150390625f); },
     {false, 0xFA418D2AEF15D87D, -69}},
    {"a cube halfway between two values, to even", [] { return Power(2726297.0f, 3.0f); },
     {false, 0x8C9B9FCDD30820C4, 1}},
    {"the model's distance at 11.5 s",
     [] {
       RunModel model;
       model.exponent = 1.5150053501129150390625f;
       model.scale = 35.348674774169921875f;
       return ModelDistance(model, 11.5f);
     },
     {false, 0xA500000E1A6498BB, -53}},
};

TEST(ExtendedArithmetic, GivesTheSameBitsOnEveryMachine) {
  for (const BitsCase& c : kBitsCases) EXPECT_EQ(BitsOf(c.value()), c.want) << c.name;
}

#ifdef SPRINTOVA_X87_EXTENDED
// Portable and x87 values from the same parts.
struct Operand {
  long double x87;
  PortableExtended portable;
};

Operand Make(bool negative, std::uint64_t significand, int exponent) {
  const long double magnitude = ExtendedOf(significand, exponent);
  const PortableExtended portable = PortableExtended::OfParts(significand, exponent);
  return {negative ? -magnitude : magnitude, negative ? -portable : portable};
}

ExtendedBits PortableBits(const PortableExtended& x) {
  if (x.IsZero()) return {};
  return {x.IsNegative(), x.Significand(), x.Exponent()};
}

// Random operands: widened singles, values of any 64 bits near each other
// (so that sums cancel), far apart, and at the ends of the range (so that
// results overflow or turn subnormal).
Operand RandomOperand(std::mt19937_64& random, int near) {
  const bool negative = random() % 2 == 0;
  switch (random() % 4) {
    case 0: {
      const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x7F7FFFFFu);
      const long double x87 = static_cast<long double>(f);  // exact: a single widened
      return {negative ? -x87 : x87, negative ? -PortableExtended::OfFloat(f)
                                              : PortableExtended::OfFloat(f)};
    }
    case 1: {
      const int exponent = near + static_cast<int>(random() % 3) - 1;
      return Make(negative, random() | 1ull << 63, std::clamp(exponent, -16382 - 63, 16383 - 63));
    }
    case 2: return Make(negative, random() | 1ull << 63, static_cast<int>(random() % 400) - 200);
    default: {
      const int end = random() % 2 == 0 ? 16383 - 63 - static_cast<int>(random() % 40)
                                        : -16382 - 63 + static_cast<int>(random() % 40);
      return Make(negative, random() | 1ull << 63, end);
    }
  }
}

TEST(PortableExtended, GivesTheX87sBitsOnRandomOperands) {
  std::mt19937_64 random(24);
  int differ = 0;
  const auto check = [&](const char* what, long double x87, const PortableExtended& portable) {
    const bool same = std::isnan(x87) ? portable.IsNaN()
                      : std::isinf(x87)
                          ? !portable.IsFinite() && !portable.IsNaN() &&
                                portable.IsNegative() == std::signbit(x87)
                          : portable.IsFinite() && BitsOf(x87) == PortableBits(portable) &&
                                (x87 != 0 || std::signbit(x87) == portable.IsNegative());
    if (!same && ++differ <= 10)
      ADD_FAILURE() << what << ": x87 " << BitsOf(x87) << ", portable " << PortableBits(portable);
  };
  for (int i = 0; i < 400000; ++i) {
    const Operand a = RandomOperand(random, 0);
    const Operand b = RandomOperand(random, a.portable.IsZero() ? 0 : a.portable.Exponent());
    check("sum", a.x87 + b.x87, a.portable + b.portable);
    check("difference", a.x87 - b.x87, a.portable - b.portable);
    check("product", a.x87 * b.x87, a.portable * b.portable);
    check("quotient", a.x87 / b.x87, a.portable / b.portable);
    EXPECT_EQ(a.x87 < b.x87, a.portable < b.portable);
    EXPECT_EQ(a.x87 <= b.x87, a.portable <= b.portable);
    EXPECT_EQ(a.x87 == b.x87, a.portable == b.portable);
    const float x87Single = static_cast<float>(a.x87), portableSingle = a.portable.ToFloat();
    if (std::bit_cast<std::uint32_t>(x87Single) != std::bit_cast<std::uint32_t>(portableSingle) &&
        ++differ <= 10)
      ADD_FAILURE() << "single of " << BitsOf(a.x87) << ": x87 " << x87Single << ", portable "
                    << portableSingle;
  }
  EXPECT_EQ(differ, 0);
}

TEST(PortableExtended, GivesTheX87sSpecialValues) {
  const float infinity = std::numeric_limits<float>::infinity();
  const PortableExtended inf = PortableExtended::OfFloat(infinity), zero = 0, one = 1;
  EXPECT_TRUE((inf - inf).IsNaN());
  EXPECT_TRUE((zero / zero).IsNaN());
  EXPECT_FALSE((one / zero).IsFinite());
  EXPECT_TRUE((one / inf).IsZero());
  EXPECT_FALSE((inf - inf) == (inf - inf));
  EXPECT_FALSE((inf - inf) < one);
  EXPECT_TRUE(std::isnan((inf - inf).ToFloat()));
  EXPECT_EQ((-one / inf).ToFloat(), 0.0f);
  EXPECT_TRUE(std::signbit((-one / inf).ToFloat()));
}
#endif

}  // namespace
}  // namespace sprintova::engine
