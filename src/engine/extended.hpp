#pragma once
// The engine's arithmetic: every expression is evaluated in the extended
// format (a 64-bit significand, rounded to nearest with ties to even) from
// stored singles and single constants, and rounded to a single only where a
// value is stored. The printed digits and the outcome of the exponent search
// depend on exactly these roundings, so every store goes through Store() and
// every operand is widened with Ext() first.
//
// Where long double is that format (the x87's, on x86-64) the hardware does
// the arithmetic; elsewhere PortableExtended does it in integers, bit for bit
// the same (tests/engine/portable_extended_test.cpp holds the two together).

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/portable_extended.hpp"

#if LDBL_MANT_DIG == 64 && !defined(SPRINTOVA_PORTABLE_EXTENDED)
#define SPRINTOVA_X87_EXTENDED 1
#include <bit>
#endif

namespace sprintova::engine {

static_assert(std::numeric_limits<float>::is_iec559, "singles must be IEEE 754");

#ifdef SPRINTOVA_X87_EXTENDED
inline constexpr bool kExtendedInHardware = true;
using Extended = long double;

constexpr Extended Ext(float value) { return static_cast<Extended>(value); }

// Rounds an extended value to the nearest single, ties to even.
constexpr float Store(Extended value) { return static_cast<float>(value); }

// A divisor that divides many times: the hardware needs nothing more.
using ExtendedDivisor = Extended;
constexpr ExtendedDivisor DivisorOf(Extended value) { return value; }

inline Extended Abs(Extended value) { return fabsl(value); }

// significand x 2^exponent, exactly, for a significand other than 0 and a
// value the format holds. Laid out as the x87 keeps it.
inline Extended ExtendedOf(std::uint64_t significand, int exponent) {
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  exponent -= shift;
  if (exponent + 63 < -16382) return std::ldexp(static_cast<Extended>(significand), exponent);
  struct Layout {
    std::uint64_t significand;
    std::uint16_t signAndExponent, padding[3];
  };
  static_assert(sizeof(Layout) == sizeof(Extended));
  return std::bit_cast<Extended>(
      Layout{significand, static_cast<std::uint16_t>(exponent + 63 + 16383), {0, 0, 0}});
}
#else
inline constexpr bool kExtendedInHardware = false;
using Extended = PortableExtended;

[[gnu::always_inline]] constexpr Extended Ext(float value) {
  return PortableExtended::OfFloat(value);
}

// Rounds an extended value to the nearest single, ties to even.
[[gnu::always_inline]] constexpr float Store(Extended value) { return value.ToFloat(); }

// A divisor that divides many times, with its reciprocal worked out once:
// x / DivisorOf(y) is x / y, bit for bit, in two products.
using ExtendedDivisor = PortableDivisor;
constexpr ExtendedDivisor DivisorOf(const Extended& value) { return WithReciprocal(value); }

// significand x 2^exponent, exactly, for a significand other than 0 and a
// value the format holds.
inline Extended ExtendedOf(std::uint64_t significand, int exponent) {
  return PortableExtended::OfParts(significand, exponent);
}
#endif

// Widening anything but a stored single would hide a missing or extra store.
Extended Ext(double) = delete;
Extended Ext(long double) = delete;

}  // namespace sprintova::engine
