// The stages worked out in whole numbers give the single that their
// extended evaluation stores, wherever they decide at all: on random
// operands of every kind, on quotients built to lie on or next to the
// midpoint between two singles, and on the run's own values. On x86-64 the
// judge is the x87, elsewhere the portable type (which the x87 judges in
// portable_extended_test.cpp); MPFR judges the quotients once more in
// rounded_twice_mpfr_test.cpp.

#include "engine/rounded_twice.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/extended.hpp"
#include "engine/power.hpp"
#include "engine/run_model.hpp"
#include "engine/run_stages.hpp"

namespace sprintova::engine {
namespace {

bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Singles of every kind: any bit pattern, near-equal pairs as a run's steps
// make them, values near the ends of the normal range, and the specials.
class Singles {
 public:
  explicit Singles(std::uint64_t seed) : random_(seed) {}

  float Any() {
    switch (random_() % 6) {
      case 0:
        return std::bit_cast<float>(static_cast<std::uint32_t>(random_()));
      case 1:
        return Special();
      case 2:
        return std::ldexp(Unit(), static_cast<int>(random_() % 40) - 126);  // low end
      case 3:
        return std::ldexp(Unit(), 127 - static_cast<int>(random_() % 40));  // high end
      default:
        return Ordinary();
    }
  }
  // 0.01 to 10^5, either sign now and then: distances, speeds, times.
  float Ordinary() {
    const float magnitude = std::ldexp(Unit(), static_cast<int>(random_() % 24) - 7);
    return random_() % 16 == 0 ? -magnitude : magnitude;
  }
  // A single a few units of the last place from `near`, or far from it.
  float Beside(float near) {
    if (random_() % 8 == 0) return Any();
    const auto bits = std::bit_cast<std::uint32_t>(near);
    const auto apart =
        static_cast<std::uint32_t>(random_() % (std::uint64_t{1} << (random_() % 28)));
    return std::bit_cast<float>(random_() % 2 == 0 ? bits + apart : bits - apart);
  }
  // Two times of a step, the later second, though now and then not.
  std::pair<float, float> Step() {
    const float a = Ordinary(), b = Beside(a);
    if (random_() % 16 == 0 || !(a < b)) return {b, a};
    return {a, b};
  }

 private:
  float Unit() {  // [1, 2)
    return std::bit_cast<float>(0x3F800000u | static_cast<std::uint32_t>(random_() & 0x7FFFFF));
  }
  float Special() {
    constexpr float kSpecials[] = {0.0f,
                                   -0.0f,
                                   std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::denorm_min(),
                                   std::numeric_limits<float>::min(),
                                   std::numeric_limits<float>::max(),
                                   1.0f,
                                   1000.0f};
    return kSpecials[random_() % std::size(kSpecials)];
  }
  std::mt19937_64 random_;
};

// How many a case decided, and what went wrong, printed at the end.
struct Tally {
  int decided = 0, total = 0, wrong = 0;
  void Check(bool decidedHere, float got, float want, const char* what, float a, float b) {
    ++total;
    if (!decidedHere) return;
    ++decided;
    if (SameBits(got, want)) return;
    if (++wrong <= 10)
      ADD_FAILURE() << what << std::hexfloat << " of " << a << " and " << b << ": " << got
                    << ", not " << want;
  }
  // A stage from and to parts: its single, where it decided.
  void Check(bool decidedHere, const WholeParts& got, float want, const char* what, float a,
             float b) {
    Check(decidedHere, decidedHere ? SingleOf(got) : 0.0f, want, what, a, b);
  }
};

// Each stage of a step, in whole numbers and in the extended format, on
// random operands; each call is made before its result is checked. Ordinary
// operands are all but never declined, so most cases must be decided.
TEST(WholeStages, AreTheExtendedStagesWhereverTheyDecide) {
  Singles singles(20270102);
  Tally fps, mph, gained, fpsOfMph, accel, sum, apart;
  constexpr int kCases = 200000;
  for (int i = 0; i < kCases; ++i) {
    const auto [timeBefore, time] = singles.Step();
    const StepDuration duration = DurationOf(timeBefore, time);
    const Extended span = Ext(time) - Ext(timeBefore);
    const float a = i % 2 == 0 ? singles.Any() : singles.Ordinary();
    const float b = singles.Beside(a);
    WholeParts pa, pb, parts;
    const bool aKnown = PartsOf(a, pa), bothKnown = aKnown && PartsOf(b, pb);
    float got = 0;

    {
      const bool decidedHere = bothKnown && whole::FeetPerSecondOverStep(pb, pa, duration, parts);
      fps.Check(decidedHere, parts, Store((Ext(a) - Ext(b)) / span), "feet per second over a step",
                b, a);
    }
    {
      const bool decidedHere = aKnown && whole::MphOfFeetPerSecond(pa, parts);
      mph.Check(decidedHere, parts, Store(Ext(a) * 3600 / Extended(5280)), "mph", a, 0);
    }
    {
      const bool decidedHere = bothKnown && whole::MphGained(pb, pa, parts);
      gained.Check(decidedHere, parts, Store(Ext(a) - Ext(b)), "mph gained", b, a);
    }
    {
      const bool decidedHere = aKnown && whole::FeetPerSecondOfMph(pa, parts);
      fpsOfMph.Check(decidedHere, parts, Store(Ext(a) * 5280 / Extended(3600)), "feet per second",
                     a, 0);
    }
    {
      const bool decidedHere = aKnown && whole::PerSecondOverStep(pa, duration, parts);
      accel.Check(decidedHere, parts, Store(Ext(a) / span), "acceleration", a, time);
    }
    {
      const bool decidedHere = StoredSum(a, b, got);
      sum.Check(decidedHere, got, Store(Ext(a) + Ext(b)), "sum", a, b);
    }
    {
      const bool decidedHere = StoredDistanceBetween(a, b, got);
      apart.Check(decidedHere, got, Store(Abs(Ext(a) - Ext(b))), "distance", a, b);
    }
  }
  for (const Tally* tally : {&fps, &mph, &gained, &fpsOfMph, &accel, &sum, &apart}) {
    EXPECT_EQ(tally->wrong, 0);
    // Half the cases are ordinary singles, which these decide.
    EXPECT_GT(tally->decided, kCases * 4 / 10);
  }
}

// The two chains of a step, with the singles between them kept as parts,
// are the stages one after another.
TEST(WholeStages, ChainedAreTheStagesInTurn) {
  Singles singles(7);
  int decided = 0;
  for (int i = 0; i < 100000; ++i) {
    const auto [timeBefore, time] = singles.Step();
    const StepDuration duration = DurationOf(timeBefore, time);
    const float after = singles.Ordinary(), before = singles.Beside(after);
    WholeParts a, b, out;
    if (!PartsOf(after, a) || !PartsOf(before, b)) continue;
    if (whole::StepSpeed(b, a, duration, out)) {
      ++decided;
      ASSERT_TRUE(SameBits(SingleOf(out), StepSpeed(before, after, duration)))
          << std::hexfloat << before << " " << after << " over " << timeBefore << " " << time;
    }
    if (whole::StepAccel(b, a, duration, out)) {
      ASSERT_TRUE(SameBits(SingleOf(out), StepAccel(before, after, duration)))
          << std::hexfloat << before << " " << after << " over " << timeBefore << " " << time;
    }
  }
  EXPECT_GT(decided, 60000);  // the rest are singles of other kinds, or far apart
}

// Quotients placed on a midpoint between two singles, and a few units of the
// quotient either side of it: ties go to even, and those the quotient
// cannot tell are declined, never rounded the wrong way.
TEST(WholeStages, QuotientsAtAndBesideMidpoints) {
  std::mt19937_64 random(11);
  int ties = 0, declined = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t d = 1 + random() % (std::uint64_t{1} << (1 + random() % 39));
    const std::uint64_t midpoint = (std::uint64_t{1} << 24 | (random() & 0xFFFFFF)) | 1;  // odd
    // n / d = midpoint 2^s + offset / d, n within 63 bits.
    const int room = 63 - (64 - std::countl_zero(d)) - 25;
    if (room < 0) continue;
    const int s = static_cast<int>(random() % (room + 1));
    const auto offset = static_cast<std::int64_t>(random() % 5) - 2;
    const std::uint64_t n = ((midpoint * d) << s) + static_cast<std::uint64_t>(offset);
    const int nExponent = static_cast<int>(random() % 60) - 30;
    WholeParts parts;
    const bool decided = QuotientRoundedTwice(n, nExponent, d, 0, false, parts);
    const float got = decided ? SingleOf(parts) : 0.0f;
    const float want = Store(ExtendedOf(n, nExponent) / ExtendedOf(d, 0));
    ties += offset == 0;
    declined += !decided;
    if (decided) {
      ASSERT_TRUE(SameBits(got, want))
          << n << " 2^" << nExponent << " / " << d << ": " << got << ", not " << want;
    }
  }
  EXPECT_GT(ties, 0);
  EXPECT_GT(declined, 0);  // the cases beside a midpoint are there
}

// A random extended value other than 0: a significand with its top bit set.
Extended RandomExtended(std::mt19937_64& random, int least, int most) {
  const int exponent = least + static_cast<int>(random() % static_cast<unsigned>(most - least));
  const Extended value = ExtendedOf(random() | std::uint64_t{1} << 63, exponent - 63);
  return random() % 8 == 0 ? -value : value;
}

TEST(WholeStages, ExtendedProductOfASingle) {
  std::mt19937_64 random(5);
  Singles singles(6);
  for (int i = 0; i < 100000; ++i) {
    const Extended x = RandomExtended(random, -60, 60);
    const float y = singles.Ordinary();
    WholeParts xp, yp, product, want;
    ASSERT_TRUE(PartsOfExtended(x, xp));
    ASSERT_TRUE(PartsOf(y, yp));
    ASSERT_TRUE(PartsOfExtended(x * Ext(y), want));
    product = ExtendedProductOf(xp, yp);
    ASSERT_EQ(product.significand, want.significand) << i;
    ASSERT_EQ(product.exponent, want.exponent) << i;
    ASSERT_EQ(product.negative, want.negative) << i;
  }
}

TEST(WholeStages, PartsOfExtendedDeclinesZeroAndTheSpecials) {
  WholeParts parts;
  EXPECT_FALSE(PartsOfExtended(Extended(0), parts));
  EXPECT_FALSE(PartsOfExtended(Ext(std::numeric_limits<float>::infinity()), parts));
  EXPECT_FALSE(PartsOfExtended(Ext(std::numeric_limits<float>::quiet_NaN()), parts));
  ASSERT_TRUE(PartsOfExtended(Ext(-1.5f), parts));
  EXPECT_EQ(parts.significand, std::uint64_t{3} << 62);
  EXPECT_EQ(parts.exponent, -63);
  EXPECT_TRUE(parts.negative);
}

// The powers of the run's steps and of a fit's times, to the exponents a fit
// tries and beyond, times a factor and into a whole number: from the rough
// power, the single that the extended product and quotient store.
TEST(WholeStages, ProductsAndQuotientsOfThePowerFromItsRoughValue) {
  std::mt19937_64 random(13);
  Singles singles(14);
  Tally products, quotients;
  for (int i = 0; i < 60000; ++i) {
    const bool step = random() % 2 == 0;
    const PowerBase base =
        step ? StepBase(1 + random() % kLastStep) : BaseOf(std::fabs(singles.Ordinary()));
    const auto thousandths = static_cast<float>(random() % 1000);
    const float exponent = random() % 4 == 0 ? std::ldexp(1.0f + thousandths / 1000,
                                                          static_cast<int>(random() % 10) - 8)
                                             : 1.4f + thousandths * 0.0006f;
    const Extended power = Power(base, exponent);
    const std::uint64_t whole = 1 + random() % 1320;
    // Half the factors put the product, or the quotient, within a unit or
    // two of the last place of the midpoint between two singles, where the
    // rough power must not decide.
    const bool besideMidpoint = random() % 2 == 0;
    const Extended midpoint = ExtendedOf(std::uint64_t{1} << 24 | (random() & 0xFFFFFF) | 1,
                                         static_cast<int>(random() % 30) - 24);
    const Extended factor = besideMidpoint ? midpoint / power : RandomExtended(random, -4, 12);
    const Extended quotientFactor = besideMidpoint ? Extended(whole) / (midpoint * power) : factor;
    WholeParts parts, quotientParts;
    ASSERT_TRUE(PartsOfExtended(factor, parts));
    ASSERT_TRUE(PartsOfExtended(quotientFactor, quotientParts));
    float got = 0;
    {
      const bool decidedHere =
          StoredProductOfRoughPower(parts, base, RoughExponentOf(exponent), got);
      products.Check(decidedHere, got, Store(factor * power), "product of the power", base.base,
                     exponent);
    }
    {
      const bool decidedHere = StoredQuotientOfPower(QuotientOfWhole(whole, quotientParts), base,
                                                     RoughExponentOf(exponent), got);
      quotients.Check(decidedHere, got, Store(Extended(whole) / (quotientFactor * power)),
                      "quotient by the power", base.base, exponent);
    }
  }
  EXPECT_EQ(products.wrong, 0);
  EXPECT_EQ(quotients.wrong, 0);
  // The rest: beside a midpoint, bases of 1 and exponents outside [2^-8, 4),
  // all left to Power.
  EXPECT_GT(products.decided, products.total * 4 / 10);
  EXPECT_GT(quotients.decided, quotients.total * 4 / 10);
}

// A run's stored distances by its plan are the distances stored one at a
// time, at the usual ramp and another.
TEST(WholeStages, DistancesByThePlanAreTheModelsDistances) {
  RunModel model;
  model.exponent = 1.5150054f;
  model.scale = 35.348675f;
  RunModel otherRamp = model;
  otherRamp.rampOffset = 1.25f;
  for (const RunModel& m : {model, otherRamp}) {
    const DistancePlan plan = PlanOfDistances(m);
    for (std::size_t step = 0; step <= kLastStep; ++step)
      ASSERT_TRUE(
          SameBits(StoredDistanceAtStep(m, plan, step), Store(ModelDistanceAtStep(m, step))))
          << step;
  }
}

}  // namespace
}  // namespace sprintova::engine
