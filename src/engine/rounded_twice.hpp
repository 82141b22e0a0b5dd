#pragma once
// The run's stages that round once in the extended format, in whole
// numbers. A stage such as (d - dBefore) / duration forms its difference
// exactly, so its stored single is an exact rational rounded twice: to the
// extended format's 64 bits, then to a single's 24. Where the operands are
// normal singles close enough in size for every inner step to be exact in
// 64-bit words, that double rounding is found here from a whole quotient
// and whether it left a remainder, with no extended value formed; every
// other case, and a quotient too near the midpoint between two singles to
// tell, says so, and the stage is then evaluated in the extended format.
//
// Why the double rounding comes out right. Let v = (q + rho) 2^e with q a
// whole number of w <= 64 bits, rho in [0, 1), and `remainder` saying
// whether rho > 0. A unit of q is at least one unit of v's 64-bit
// significand, since v < 2^w. The singles' midpoint m nearest v is
// (2 kept + 1) 2^(w - 25) units, a number the extended format holds. Unless
// v lies within one unit of m with a remainder (q's bits below the kept 24
// are 0111..1 or 1000..0), either v is m exactly, a tie that both roundings
// settle to even, or |v - m| >= 1 unit > half a 64-bit unit: the extended
// rounding of v then stays on v's side of m (and short of the next
// midpoints, a single's unit away), so the single is the one that v itself
// rounds to.

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/extended.hpp"

namespace sprintova::engine {

// Where the hardware has the extended format its stages cost no more than
// whole numbers would; elsewhere the stages that round once take the whole
// numbers first.
inline constexpr bool kStagesInWholeNumbers = !kExtendedInHardware;

// A value as a whole significand x 2^exponent: a normal single's of 24
// bits, an extended value's of 64 with the top bit set.
struct WholeParts {
  std::uint64_t significand = 0;
  int exponent = 0;
  bool negative = false;
};

// False for 0, subnormals, infinities and NaN, which the extended stages
// take: a zero's sign and a subnormal's lost bits are theirs to settle.
[[gnu::always_inline]] inline bool PartsOf(float value, WholeParts& parts) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t field = (bits >> 23) & 0xFF;
  if (field == 0 || field == 0xFF) return false;
  parts = {std::uint64_t{1} << 23 | (bits & 0x7FFFFF), static_cast<int>(field) - 150,
           (bits >> 31) != 0};
  return true;
}

// A finite extended value other than 0, as the format holds it; false for
// the rest.
inline bool PartsOfExtended(const Extended& value, WholeParts& parts) {
#ifdef SPRINTOVA_X87_EXTENDED
  unsigned char bytes[10];
  std::memcpy(bytes, &value, sizeof bytes);
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  const int field = signAndExponent & 0x7FFF;
  if (field == 0 || field == 0x7FFF || (significand >> 63) == 0) return false;
  parts = {significand, field - 16383 - 63, (signAndExponent >> 15) != 0};
#else
  if (!value.IsFinite() || value.IsZero()) return false;
  parts = {value.Significand(), value.Exponent(), value.IsNegative()};
#endif
  return true;
}

// An extended value's product with a single, rounded to the extended
// format as its operator rounds it (to nearest, ties to even), from their
// parts: 64 x 24 bits make at most 88, held in a word of the top 56 and the
// 32 below.
[[gnu::always_inline]] inline WholeParts ExtendedProductOf(const WholeParts& extended,
                                                           const WholeParts& single) {
  constexpr std::uint64_t kHalfWord = 0xFFFFFFFF;
  const std::uint64_t below = (extended.significand & kHalfWord) * single.significand;
  const std::uint64_t top = (extended.significand >> 32) * single.significand + (below >> 32);
  // The product is top 2^32 + (below's last 32 bits), of 87 or 88 bits:
  // `dropped` of them go.
  const int dropped = 64 - std::countl_zero(top) + 32 - 64;
  std::uint64_t kept = top << (32 - dropped) | (below & kHalfWord) >> dropped;
  const std::uint64_t rest = below & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  int exponent = extended.exponent + single.exponent + dropped;
  if (rest > half || (rest == half && (kept & 1) != 0)) {
    if (++kept == 0) {
      kept = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return {kept, exponent, extended.negative != single.negative};
}

// a - b, exactly, for two normal singles whose last places lie at most 38
// binary places apart (so that the aligned difference stays below 2^63);
// false otherwise, and for a difference of 0, whose sign is the extended
// stage's to give.
[[gnu::always_inline]] inline bool ExactDifference(const WholeParts& a, const WholeParts& b,
                                                   WholeParts& difference) {
  const int apart = a.exponent - b.exponent;
  if (apart > 38 || apart < -38) return false;
  const int low = apart >= 0 ? b.exponent : a.exponent;
  const auto aligned = [&](const WholeParts& x) {
    const auto magnitude = static_cast<std::int64_t>(x.significand << (x.exponent - low));
    return x.negative ? -magnitude : magnitude;
  };
  const std::int64_t value = aligned(a) - aligned(b);
  if (value == 0) return false;
  difference = {
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value), low,
      value < 0};
  return true;
}

// (q + rho) 2^exponent, rho in [0, 1) and above 0 when `remainder`, rounded
// to 64 bits and then to a single (see above); false where that is not
// told here, or the single would not be normal.
[[gnu::always_inline]] inline bool RoundTwice(std::uint64_t q, bool remainder, int exponent,
                                              bool negative, WholeParts& single) {
  if (q == 0) return false;
  const int width = 64 - std::countl_zero(q);
  std::uint64_t kept = 0;
  int scale = 0;
  if (width <= 24) {
    if (remainder) return false;
    kept = q << (24 - width);
    scale = exponent - (24 - width);
  } else {
    const int shift = width - 24;
    kept = q >> shift;
    const std::uint64_t tail = q & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (remainder && (tail == half || tail + 1 == half)) return false;
    // A tail of exactly half is a tie here: it has no remainder.
    kept += tail > half || (tail == half && (kept & 1) != 0) ? 1 : 0;
    scale = exponent + shift;
    if (kept == std::uint64_t{1} << 24) {
      kept >>= 1;
      ++scale;
    }
  }
  // kept 2^scale with kept in [2^23, 2^24): a normal single's field is
  // scale + 150.
  if (scale + 150 < 1 || scale + 150 > 254) return false;
  single = {kept, scale, negative};
  return true;
}

// The single of a normal single's parts, as PartsOf gives them.
[[gnu::always_inline]] inline float SingleOf(const WholeParts& parts) {
  return std::bit_cast<float>((parts.negative ? std::uint32_t{1} << 31 : 0) |
                              static_cast<std::uint32_t>(parts.exponent + 150) << 23 |
                              (static_cast<std::uint32_t>(parts.significand) & 0x7FFFFF));
}

[[gnu::always_inline]] inline bool RoundTwice(std::uint64_t q, bool remainder, int exponent,
                                              bool negative, float& single) {
  WholeParts parts;
  if (!RoundTwice(q, remainder, exponent, negative, parts)) return false;
  single = SingleOf(parts);
  return true;
}

// n 2^nExponent / (d 2^dExponent), rounded twice; n above 0, and d above 0
// and below 2^40, so that the quotient of n shifted to the top of its word
// keeps at least 24 bits.
[[gnu::always_inline]] inline bool QuotientRoundedTwice(std::uint64_t n, int nExponent,
                                                        std::uint64_t d, int dExponent,
                                                        bool negative, WholeParts& single) {
  const int shift = std::countl_zero(n);
  const std::uint64_t wide = n << shift;
  const std::uint64_t q = wide / d;
  return RoundTwice(q, wide - q * d != 0, nExponent - shift - dExponent, negative, single);
}

// Store(Ext(a) + Ext(b)) and Store(Abs(Ext(a) - Ext(b))), which round once
// where the sum is exact; false where ExactDifference declines.
[[gnu::always_inline]] inline bool StoredSum(float a, float b, float& single) {
  WholeParts x, y, sum;
  if (!PartsOf(a, x) || !PartsOf(b, y)) return false;
  y.negative = !y.negative;
  return ExactDifference(x, y, sum) &&
         RoundTwice(sum.significand, false, sum.exponent, sum.negative, single);
}

[[gnu::always_inline]] inline bool StoredDistanceBetween(float a, float b, float& single) {
  WholeParts x, y, difference;
  return PartsOf(a, x) && PartsOf(b, y) && ExactDifference(x, y, difference) &&
         RoundTwice(difference.significand, false, difference.exponent, false, single);
}

}  // namespace sprintova::engine
