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
// with its logarithm, from the table that BaseOf uses.
PowerBase StepBase(std::size_t step);

// base raised to exponent, for bases of 0 or more: 1 for an exponent of 0
// (base 0 included), 0 for base 0 and a positive exponent, the base itself
// for an exponent of 1, and otherwise the extended value nearest to the
// true power. A negative base has no power here (NaN).
Extended Power(const PowerBase& base, float exponent);
Extended Power(float base, float exponent);

}  // namespace sprintova::engine
