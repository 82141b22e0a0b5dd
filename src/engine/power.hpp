#pragma once
// base raised to exponent, correctly rounded to the extended format (to
// nearest, ties to even), in integer arithmetic, so that every machine gets
// the same bits. A calculation raises few bases to many exponents: the two
// entered times to each of the 400 trial exponents, and the 2,000 step times
// of the run, the same in every calculation, to the fitted one. The base's
// logarithm is therefore taken once and kept with it (PowerBase), and each
// power is then an exponential.

#include <cstddef>
#include <cstdint>

#include "engine/extended.hpp"
#include "engine/rounded_twice.hpp"
#include "engine/wide_fraction.hpp"

namespace sprintova::engine {

// A base with its base-2 logarithm, to about 2^-118:
// log2(base) = -(logWhole + logFraction) when logNegative, else +.
struct PowerBase {
  float base = 0;
  bool logNegative = false;
  std::uint32_t logWhole = 0;
  Fraction<2> logFraction;
};

// The base with its logarithm: a step time i / 10 of the run takes it from a
// table that the process fills once (2,000 entries), any other base works
// it out. Only a finite base above 0 has one.
PowerBase BaseOf(float base);

// Step i of the run (0 to 2,000) as a base: its time i / 10, StepTime(i),
// with its logarithm, from the table that BaseOf uses, where the steps lie
// one after another.
const PowerBase& StepBase(std::size_t step);

// base raised to exponent, for bases of 0 or more: 1 for an exponent of 0
// (base 0 included), 0 for base 0 and a positive exponent, the base itself
// for an exponent of 1, and otherwise the extended value nearest to the
// true power. A negative base has no power here (NaN).
Extended Power(const PowerBase& base, float exponent);
Extended Power(float base, float exponent);

// Two extended values around the power, low <= base^exponent <= high, a few
// dozen units of the last place apart, from a one-word exponential: cheaper
// than Power, for a caller that stores only a rounding of a product of the
// power. Rounding is monotonic, so Power's result lies between them too, and
// where a product with low and with high rounds to the same single, so does
// the product with Power's result. `known` is false where this way does not
// apply (the powers Power knows without a logarithm, an exponent outside
// [2^-8, 4), a result too near a power of two): then take Power.
struct PowerBounds {
  bool known = false;
  Extended low = 0, high = 0;
};

PowerBounds BoundsOfPower(const PowerBase& base, float exponent);

// Store(factor * Power(base, exponent)), with the same bits, as the run
// stores its distances: from the bounds where the product rounds to the same
// single at both, as it does but for about one power in 10^10, and from
// Power otherwise.
float StoredProductOfPower(Extended factor, const PowerBase& base, float exponent);

// An exponent prepared for the products and quotients below, which a run's
// 2,000 distances and a fit's trials take many of: what depends on it alone
// is taken once.
struct RoughExponent {
  float exponent = 0;
  bool applies = false;  // within [2^-8, 4)
  std::uint64_t significand = 0;
  int shift = 0;
};

RoughExponent RoughExponentOf(float exponent);

// Store(factor * Power(base, exponent)) from a rough power in whole numbers,
// for a factor given as its parts (PartsOfExtended): no extended value is
// formed. False, with `single` untouched, where that does not decide it;
// then take StoredProductOfPower.
bool StoredProductOfRoughPower(const WholeParts& factor, const PowerBase& base,
                           const RoughExponent& exponent, float& single);

// Store(Extended(whole) / (factor * Power(base, exponent))) in the same way,
// for a whole number above 0 (a fit's scale through a point), from
// QuotientOfWhole(whole, factor), which is the same for all of a fit's
// trials. False where it is not decided here.
WholeParts QuotientOfWhole(std::uint64_t whole, const WholeParts& factor);

bool StoredQuotientOfPower(const WholeParts& quotient, const PowerBase& base,
                           const RoughExponent& exponent, float& single);

// Powers of one base at exponents that rise by one fixed step, as a fit's
// trials take them: each power after the second comes from the one before,
// x^(e + s) = x^e x^s, in one product, with its error carried along and the
// same rounding test; an exponent that does not continue the progression
// starts it again. The results are Power's.
struct PowerSeries {
  PowerBase base;
  // The last power before its rounding, 2^n (1 + value), within `relative`
  // units of 2^-128 of the true one, relatively; the same for x^s.
  bool started = false;
  std::uint32_t lastExponent = 0;  // its bits
  std::uint32_t stepUnits = 0;     // s in units of the exponents' last place; 0 before x^s is known
  int steps = 0;
  long n = 0, ratioN = 0;
  Fraction<2> value{}, ratio{};
  std::uint64_t relative = 0, ratioRelative = 0;
};

Extended NextPower(PowerSeries& series, float exponent);

}  // namespace sprintova::engine
