#pragma once
// An extended value as its bits, the same on every machine: the tests compare
// these, so a case's expected bits hold for the x87 and the portable type
// alike.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>

#include "engine/extended.hpp"

namespace sprintova::engine {

// value = -1^negative x significand x 2^exponent, the significand's top bit
// set; 0 is all zeros.
struct ExtendedBits {
  bool negative = false;
  std::uint64_t significand = 0;
  int exponent = 0;
  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
  friend std::ostream& operator<<(std::ostream& out, const ExtendedBits& bits) {
    const auto flags = out.flags();
    out << (bits.negative ? "-" : "") << "0x" << std::hex << bits.significand << std::dec << "p"
        << bits.exponent;
    out.flags(flags);
    return out;
  }
};

// For finite values.
inline ExtendedBits BitsOf(Extended value) {
#ifdef SPRINTOVA_X87_EXTENDED
  unsigned char bytes[10];
  std::memcpy(bytes, &value, sizeof bytes);
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  if (significand == 0) return {};
  const int field = signAndExponent & 0x7FFF;
  int exponent = (field == 0 ? 1 : field) - 16383 - 63;
  while ((significand >> 63) == 0) {  // subnormal
    significand <<= 1;
    --exponent;
  }
  return {(signAndExponent >> 15) != 0, significand, exponent};
#else
  if (value.IsZero()) return {};
  return {value.IsNegative(), value.Significand(), value.Exponent()};
#endif
}

// The value in this machine's long double, which holds every extended value
// exactly (64 bits or more of significand).
inline long double AsLongDouble(Extended value) {
#ifdef SPRINTOVA_X87_EXTENDED
  return value;
#else
  if (value.IsNaN()) return std::numeric_limits<long double>::quiet_NaN();
  if (!value.IsFinite()) return value.IsNegative() ? -HUGE_VALL : HUGE_VALL;
  const ExtendedBits bits = BitsOf(value);
  const long double magnitude = std::ldexp(static_cast<long double>(bits.significand), bits.exponent);
  return bits.negative ? -magnitude : magnitude;
#endif
}

}  // namespace sprintova::engine
