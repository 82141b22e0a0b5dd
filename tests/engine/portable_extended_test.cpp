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

// A whole number of 64 bits or fewer, exactly.
Extended One(std::uint64_t significand) { return ExtendedOf(significand, 0); }

// The cases are captureless lambdas held as plain function pointers, so each operation is carried
// out when the test calls it rather than while the table is being filled.
struct BitsCase {
  const char* name;
  Extended (*value)();
  // Normalized, with the top bit set even when the result is subnormal, because BitsOf shifts such
  // a significand up and lowers the exponent to match. The product below the normal range shows
  // it: 0xC000000000000001 x 0.375 rounds to 0x4800000000000000 at exponent -16445, and is listed
  // as 0x9000000000000000 at -16446.
  ExtendedBits want;
};

// The results are exact bits, so a rounding in the wrong direction shows as a different last digit
// or exponent. For example, 0xFFFFFFFFFFFFFFFF + 1/2 lies midway between 2^64 - 1, which is odd,
// and 2^64; the tie goes to 2^64, listed as 0x8000000000000000 with exponent 1.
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
       // The two fields are set directly, so no fit runs and only the distance formula is under
       // test. The expected value is a hair above 1320: its leading 0xA5 is 165, and 165 x 2^56 x
       // 2^-53 = 1320.
       RunModel model;
       model.exponent = 1.5150053501129150390625f;
       model.scale = 35.348674774169921875f;
       return ModelDistance(model, 11.5f);
     },
     {false, 0xA500000E1A6498BB, -53}},
    // The edges of the portable type's own steps: carries into a new top
    // bit, ties, addends that fall below the sticky bit, results below the
    // normal range, and the widest and narrowest quotients.
    {"a sum that carries out of the significand", [] { return One(~0ull) + One(~0ull); },
     {false, 0xFFFFFFFFFFFFFFFF, 1}},
    {"a sum halfway that rounds up, to even, into a new top bit",
     [] { return One(~0ull) + ExtendedOf(1, -1); }, {false, 0x8000000000000000, 1}},
    {"a sum halfway that stays, to even", [] { return One(1ull << 63) + ExtendedOf(1, -1); },
     {false, 0x8000000000000000, 0}},
    {"a sum just past halfway", [] { return One(1ull << 63) + ExtendedOf(0x8000000000000001, -64); },
     {false, 0x8000000000000001, 0}},
    {"a sum of an addend 64 bits below", [] { return One(~0ull) + ExtendedOf(~0ull, -64); },
     {false, 0x8000000000000000, 1}},
    {"a sum of an addend far below", [] { return One(1ull << 63) + ExtendedOf(3, -300); },
     {false, 0x8000000000000000, 0}},
    {"a difference of a far smaller value from a power of 2",
     [] { return One(1ull << 63) - ExtendedOf(3, -300); }, {false, 0x8000000000000000, 0}},
    {"a difference with sticky bits 70 places down",
     [] { return One(1ull << 63) - ExtendedOf(0xC000000000000001, -70); }, {false, 0x8000000000000000, 0}},
    {"a difference that cancels all but one bit",
     [] { return One(0x8000000000000001) - One(1ull << 63); }, {false, 0x8000000000000000, -63}},
    {"a product that carries in rounding", [] { return One(~0ull) * One(~0ull); }, {false, 0xFFFFFFFFFFFFFFFE, 64}},
    {"a product halfway, to even, up",
     [] { return One(0xC000000000000000) * One(0x8000000000000001); }, {false, 0xC000000000000002, 63}},
    {"a product halfway, to even, down",
     [] { return One(0xC000000000000000) * One(0x8000000000000003); }, {false, 0xC000000000000004, 63}},
    {"a product below the normal range",
     [] { return ExtendedOf(0xC000000000000001, -16382 - 63) * Ext(0.375f); }, {false, 0x9000000000000000, -16446}},
    {"a product just above the least normal value",
     [] { return ExtendedOf(~0ull, -16382 - 63) * ExtendedOf(~0ull, -64); }, {false, 0xFFFFFFFFFFFFFFFE, -16445}},
    {"a product halfway below the least normal value, to even, up into it",
     [] { return ExtendedOf(~0ull, -16382 - 63) * ExtendedOf(1ull << 63, -64); },
     {false, 0x8000000000000000, -16445}},
    {"a product below the least subnormal value",
     [] { return ExtendedOf(1ull << 63, -16382 - 63) * ExtendedOf(1ull << 63, -200); },
     {false, 0x0, 0}},
    {"the widest quotient, exact", [] { return One(~0ull) / One(1ull << 63); }, {false, 0xFFFFFFFFFFFFFFFF, -63}},
    {"the widest quotient, inexact", [] { return One(~0ull) / One(0x8000000000000001); },
     {false, 0xFFFFFFFFFFFFFFFD, -63}},
    {"the narrowest quotient", [] { return One(1ull << 63) / One(~0ull); }, {false, 0x8000000000000001, -64}},
    {"an exact quotient of two words", [] { return One(~0ull) / One(0xFFFFFFFF); },
     {false, 0x8000000080000000, -31}},
    {"a quotient whose every digit guess is corrected",
     [] { return One(0xFFFFFFFF00000000) / One(0x80000000FFFFFFFF); }, {false, 0xFFFFFFFD00000008, -63}},
    {"a quotient below the normal range",
     [] { return ExtendedOf(0xAAAAAAAAAAAAAAAB, -16382 - 63) / Ext(3.0f); }, {false, 0xE38E38E38E38E390, -16447}},
};

// Rounding to a single, at its own edges.
struct SingleCase {
  const char* name;
  Extended (*value)();
  // The raw bits of the single, since comparing floats would take -0 and 0 as equal and miss a
  // lost sign.
  std::uint32_t want;
};

// A single keeps 24 bits. 0x1000001 is 2^24 + 1, midway between 2^24 and 2^24 + 2, and goes down
// to the even 2^24; 0x1000003 goes up to 2^24 + 4. 0xFFFFFF8000000000 is 24 ones followed by
// exactly a half, so it rounds up to the next power of 2: that gives 1 at exponent -64, and
// infinity at exponent 64. The last case, -2^-150, is half the least subnormal single and ties to
// zero, keeping its sign.
const SingleCase kSingleCases[] = {
    {"halfway, to even, down", [] { return ExtendedOf(0x1000001, 0); }, 0x4B800000},
    {"halfway, to even, up", [] { return ExtendedOf(0x1000003, 0); }, 0x4B800002},
    {"a carry into a new top bit", [] { return ExtendedOf(0xFFFFFF8000000000, -64); }, 0x3F800000},
    {"beyond the greatest single", [] { return ExtendedOf(0xFFFFFF8000000000, 128 - 64); }, 0x7F800000},
    {"below the least normal single", [] { return ExtendedOf(0xC000000000000001, -128 - 63); },
     0x00300000},
    {"halfway to the least subnormal single", [] { return -ExtendedOf(1, -150); }, 0x80000000},
};

TEST(ExtendedArithmetic, GivesTheSameBitsOnEveryMachine) {
  for (const BitsCase& c : kBitsCases) EXPECT_EQ(BitsOf(c.value()), c.want) << c.name;
  for (const SingleCase& c : kSingleCases)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Store(c.value())), c.want) << c.name;
}

#ifdef SPRINTOVA_X87_EXTENDED
// Portable and x87 values from the same parts.
struct Operand {
  long double x87;
  PortableExtended portable;
};

// The sign is applied last, by each type's own negation. Callers pass a significand with its top
// bit set and an exponent from -16445 to 16320, so both halves hold the same normal, finite value.
Operand Make(bool negative, std::uint64_t significand, int exponent) {
  const long double magnitude = ExtendedOf(significand, exponent);
  const PortableExtended portable = PortableExtended::OfParts(significand, exponent);
  return {negative ? -magnitude : magnitude, negative ? -portable : portable};
}

// The counterpart of BitsOf, which in this build takes only the x87 type. Zero loses its sign here
// as it does there, so a comparison that cares about the sign of zero must look at it separately.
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
      // The mask clears the sign and the lowest exponent bit, so the exponent field can't be all
      // ones: infinities and NaNs are left out, while zero and subnormal singles remain possible.
      // The sign comes from `negative` instead.
      const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x7F7FFFFFu);
      const long double x87 = static_cast<long double>(f);  // exact: a single widened
      return {negative ? -x87 : x87, negative ? -PortableExtended::OfFloat(f)
                                              : PortableExtended::OfFloat(f)};
    }
    case 1: {
      const int exponent = near + static_cast<int>(random() % 3) - 1;
      // A neighbour of an operand at the very end of the range could fall outside it: near = 16320
      // can give 16321. The clamp keeps the operand finite and normal, as -16445 is the exponent
      // of the least normal value when the top bit is set.
      return Make(negative, random() | 1ull << 63, std::clamp(exponent, -16382 - 63, 16383 - 63));
    }
    case 2: return Make(negative, random() | 1ull << 63, static_cast<int>(random() % 400) - 200);
    default: {
      // Within 40 binary places of the greatest or the least normal exponent. The operands
      // themselves stay normal; it is their sums, products and quotients that leave the range.
      const int end = random() % 2 == 0 ? 16383 - 63 - static_cast<int>(random() % 40)
                                        : -16382 - 63 + static_cast<int>(random() % 40);
      return Make(negative, random() | 1ull << 63, end);
    }
  }
}

TEST(PortableExtended, GivesTheX87sBitsOnRandomOperands) {
  // A fixed seed, so a failure can be repeated.
  std::mt19937_64 random(24);
  int differ = 0;
  const auto check = [&](const char* what, long double x87, const PortableExtended& portable) {
    // Any NaN matches any other, whatever its sign or payload. Infinities must agree in sign, and
    // finite values in all their bits; the last condition compares the signs of zeros, which the
    // bits leave out.
    const bool same = std::isnan(x87) ? portable.IsNaN()
                      : std::isinf(x87)
                          ? !portable.IsFinite() && !portable.IsNaN() &&
                                portable.IsNegative() == std::signbit(x87)
                          : portable.IsFinite() && BitsOf(x87) == PortableBits(portable) &&
                                (x87 != 0 || std::signbit(x87) == portable.IsNegative());
    // `same` is tested first, so differ grows only on a mismatch. It goes on counting after the
    // tenth, when the messages stop, so one broken operation doesn't flood the output.
    if (!same && ++differ <= 10)
      ADD_FAILURE() << what << ": x87 " << BitsOf(x87) << ", portable " << PortableBits(portable);
  };
  for (int i = 0; i < 400000; ++i) {
    const Operand a = RandomOperand(random, 0);
    // Passing on the exponent of a lets b land within one binary place of it, which is what makes
    // differences cancel. A zero has no useful exponent, so 0 stands in for it.
    const Operand b = RandomOperand(random, a.portable.IsZero() ? 0 : a.portable.Exponent());
    check("sum", a.x87 + b.x87, a.portable + b.portable);
    check("difference", a.x87 - b.x87, a.portable - b.portable);
    check("product", a.x87 * b.x87, a.portable * b.portable);
    check("quotient", a.x87 / b.x87, a.portable / b.portable);
    // Dividing by a prepared reciprocal has to round exactly as the plain division does, so it is
    // held to the same x87 quotient.
    check("quotient by a reciprocal", a.x87 / b.x87, a.portable / WithReciprocal(b.portable));
    EXPECT_EQ(a.x87 < b.x87, a.portable < b.portable);
    EXPECT_EQ(a.x87 <= b.x87, a.portable <= b.portable);
    EXPECT_EQ(a.x87 == b.x87, a.portable == b.portable);
    // Only a is narrowed, as b is drawn from the same kinds of values. Operands far outside the
    // single range also exercise overflow to infinity and underflow to a signed zero.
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
  // Zero and infinity have no significand to take a reciprocal of, so these divisors must still
  // give the results of the plain division above.
  EXPECT_TRUE((zero / WithReciprocal(zero)).IsNaN());
  EXPECT_FALSE((one / WithReciprocal(zero)).IsFinite());
  EXPECT_TRUE((one / WithReciprocal(inf)).IsZero());
  EXPECT_TRUE((inf / WithReciprocal(one)) == inf);
  // A NaN is unequal even to itself and is not less than anything, so the comparisons can't simply
  // compare stored parts.
  EXPECT_FALSE((inf - inf) == (inf - inf));
  EXPECT_FALSE((inf - inf) < one);
  EXPECT_TRUE(std::isnan((inf - inf).ToFloat()));
  // This comparison holds for 0 and -0 alike; the signbit check after it is what requires the
  // negative zero.
  EXPECT_EQ((-one / inf).ToFloat(), 0.0f);
  EXPECT_TRUE(std::signbit((-one / inf).ToFloat()));
}
#endif

}  // namespace
}  // namespace sprintova::engine
