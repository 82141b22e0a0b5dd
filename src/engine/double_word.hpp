#pragma once
// 128-bit unsigned steps on two 64-bit words, for the extended type and the
// power's fractions. WebAssembly has 64-bit integers but no 64 x 64 -> 128
// bit multiply, and its compiler makes a library call of every unsigned
// __int128 step; so there a product is put together from four 32 x 32 -> 64
// bit partial products. A 128-by-64-bit quotient is a library call on
// every machine, so it is done here with two 64-bit divisions.

#include <bit>
#include <cstdint>

namespace sprintova::engine {

struct DoubleWord {
  std::uint64_t high = 0, low = 0;
  friend constexpr bool operator==(const DoubleWord&, const DoubleWord&) = default;
};

// a x b, exactly, from the products of their 32-bit halves. A widened
// single has 24 bits and most of the engine's constants fewer: where a half
// of b is 0 its partial products are 0 and are not formed.
constexpr DoubleWord WideProductByHalves(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kHalf = 0xFFFFFFFF;
  const std::uint64_t a1 = a >> 32, a0 = a & kHalf, b1 = b >> 32, b0 = b & kHalf;
  if (b0 == 0) {
    if (a0 == 0) return {a1 * b1, 0};
    const std::uint64_t cross = a0 * b1;  // a x b1 x 2^32, in two parts
    return {a1 * b1 + (cross >> 32), cross << 32};
  }
  if (b1 == 0) {  // a x b0: a single's significand, say
    const std::uint64_t low = a0 * b0, cross = a1 * b0;
    const std::uint64_t middle = (low >> 32) + (cross & kHalf);
    return {(cross >> 32) + (middle >> 32), middle << 32 | (low & kHalf)};
  }
  const std::uint64_t low = a0 * b0, cross1 = a0 * b1, cross2 = a1 * b0;
  // At most 3 (2^32 - 1): no carry is lost.
  const std::uint64_t middle = (low >> 32) + (cross1 & kHalf) + (cross2 & kHalf);
  return {a1 * b1 + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32),
          middle << 32 | (low & kHalf)};
}

// a x b, exactly: one instruction or two where the machine multiplies 64 by
// 64 bits (x86-64, arm64), the halves elsewhere.
constexpr DoubleWord WideProduct(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
  __extension__ typedef unsigned __int128 Wide;
  const Wide product = Wide{a} * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return WideProductByHalves(a, b);
#endif
}

// a + b modulo 2^128, with the carry out.
constexpr DoubleWord Add(const DoubleWord& a, const DoubleWord& b, bool& carry) {
  const std::uint64_t low = a.low + b.low;
  const std::uint64_t lowCarry = low < a.low ? 1 : 0;
  const std::uint64_t high = a.high + b.high + lowCarry;
  carry = high < a.high || (high == a.high && lowCarry != 0);
  return {high, low};
}

// a - b for a >= b.
constexpr DoubleWord Subtract(const DoubleWord& a, const DoubleWord& b) {
  return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

constexpr int CountlZero(const DoubleWord& a) {
  return a.high != 0 ? std::countl_zero(a.high) : 64 + std::countl_zero(a.low);
}

// a x 2^shift for 0 <= shift < 128, the bits above 2^128 dropped.
constexpr DoubleWord ShiftLeft(const DoubleWord& a, int shift) {
  if (shift == 0) return a;
  if (shift >= 64) return {a.low << (shift - 64), 0};
  return {a.high << shift | a.low >> (64 - shift), a.low << shift};
}

struct WordQuotient {
  std::uint64_t quotient, remainder;
};

// (high x 2^64 + low) / divisor, for high < divisor and the divisor's top
// bit set, so that the quotient is one word. Long division in two digits of
// 32 bits: each digit is first guessed from the divisor's top half, which
// is 2^31 or more, so the guess is at most 2 too large, and then corrected
// against the whole divisor.
constexpr WordQuotient DivideNormalized(std::uint64_t high, std::uint64_t low,
                                        std::uint64_t divisor) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32, kHalf = kBase - 1;
  const std::uint64_t d1 = divisor >> 32, d0 = divisor & kHalf;
  const auto digit = [&](std::uint64_t rest, std::uint64_t next) {
    // rest x 2^32 + next, with rest < divisor: its digit and what is left,
    // which is again below the divisor.
    std::uint64_t q = rest / d1, r = rest - q * d1;
    while (q >= kBase || q * d0 > (r << 32 | next)) {
      --q;
      r += d1;
      if (r >= kBase) break;
    }
    return WordQuotient{q, (rest << 32 | next) - q * divisor};
  };
  const WordQuotient first = digit(high, low >> 32);
  const WordQuotient second = digit(first.remainder, low & kHalf);
  return {first.quotient << 32 | second.quotient, second.remainder};
}

// A divisor with its top bit set and its reciprocal v = floor((2^128 - 1) /
// divisor) - 2^64, with which a quotient takes two products and no division
// (the reciprocal itself takes one DivideNormalized: worth it for a divisor
// that divides many times).
struct WordReciprocal {
  std::uint64_t divisor = 0, v = 0;
};

// 2^128 - 1 - divisor x 2^64 = (2^64 - 1 - divisor) x 2^64 + 2^64 - 1, and
// 2^64 - 1 - divisor < divisor, as DivideNormalized needs.
constexpr WordReciprocal ReciprocalOf(std::uint64_t divisor) {
  return {divisor, DivideNormalized(~divisor, ~std::uint64_t{0}, divisor).quotient};
}

// DivideNormalized(high, low, r.divisor) by the reciprocal: Moller and
// Granlund's division of two words by one ("Improved division by invariant
// integers", IEEE Transactions on Computers 60(2), 2011, algorithm 4).
// With d = r.divisor and u = high x 2^64 + low, (q1, q0) = v x high + u is
// 2^64 x q1 + q0 where q1 + 1 is the quotient or one above it, so the
// remainder u - (q1 + 1) x d lies in (-d, d) but for a rare case in
// [d, 2d): taken modulo 2^64 it is told apart by comparing it with q0 (the
// paper's proof), then corrected once up or down. Every step is modulo 2^64.
constexpr WordQuotient DivideByReciprocal(std::uint64_t high, std::uint64_t low,
                                          const WordReciprocal& r) {
  const DoubleWord product = WideProduct(r.v, high);
  bool carry = false;
  const DoubleWord sum = Add(product, {high, low}, carry);
  std::uint64_t quotient = sum.high + 1;
  std::uint64_t remainder = low - quotient * r.divisor;
  if (remainder > sum.low) {
    --quotient;
    remainder += r.divisor;
  }
  if (remainder >= r.divisor) {
    ++quotient;
    remainder -= r.divisor;
  }
  return {quotient, remainder};
}

}  // namespace sprintova::engine
