#pragma once
// Fixed-point fractions of N 64-bit words, the arithmetic of the power
// function: a value in [0, 1) held as an integer over 2^(64 N), the most
// significant word first. Every operation is exact or truncates once, by
// less than one unit of the last word, which is what the power's error
// bounds count.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/double_word.hpp"

namespace sprintova::engine {

__extension__ typedef unsigned __int128 WideWord;

// Sums of 128 bits are a few 64-bit steps in WebAssembly too.
constexpr WideWord AsWide(const DoubleWord& w) { return WideWord{w.high} << 64 | w.low; }

template <std::size_t N>
struct Fraction {
  std::array<std::uint64_t, N> words{};  // words[0] the most significant

  constexpr bool IsZero() const {
    for (std::uint64_t w : words)
      if (w != 0) return false;
    return true;
  }
};

// The first N words of a longer constant.
template <std::size_t N, std::size_t M>
constexpr Fraction<N> Leading(const std::array<std::uint64_t, M>& words) {
  static_assert(N <= M);
  Fraction<N> f;
  for (std::size_t i = 0; i < N; ++i) f.words[i] = words[i];
  return f;
}

// a + b; true when the sum reached 1 and wrapped.
template <std::size_t N>
constexpr bool AddInto(Fraction<N>& a, const Fraction<N>& b) {
  std::uint64_t carry = 0;
  for (std::size_t i = N; i-- > 0;) {
    const WideWord sum = WideWord{a.words[i]} + b.words[i] + carry;
    a.words[i] = static_cast<std::uint64_t>(sum);
    carry = static_cast<std::uint64_t>(sum >> 64);
  }
  return carry != 0;
}

template <std::size_t N>
constexpr Fraction<N> operator+(Fraction<N> a, const Fraction<N>& b) {
  AddInto(a, b);
  return a;
}

// a - b for a >= b (modulo 1 otherwise).
template <std::size_t N>
constexpr Fraction<N> operator-(Fraction<N> a, const Fraction<N>& b) {
  std::uint64_t borrow = 0;
  for (std::size_t i = N; i-- > 0;) {
    const WideWord difference = WideWord{a.words[i]} - b.words[i] - borrow;
    a.words[i] = static_cast<std::uint64_t>(difference);
    borrow = static_cast<std::uint64_t>(difference >> 64) != 0 ? 1 : 0;
  }
  return a;
}

template <std::size_t N>
constexpr bool operator<(const Fraction<N>& a, const Fraction<N>& b) {
  return a.words < b.words;
}

// a x b, truncated: the upper half of the double-length product. The
// products of words are WideProduct's, which WebAssembly makes without a
// library call.
template <std::size_t N>
constexpr Fraction<N> operator*(const Fraction<N>& a, const Fraction<N>& b) {
  std::array<std::uint64_t, 2 * N> product{};  // least significant first
  for (std::size_t i = 0; i < N; ++i) {
    std::uint64_t carry = 0;
    const std::uint64_t ai = a.words[N - 1 - i];
    for (std::size_t j = 0; j < N; ++j) {
      const WideWord p = AsWide(WideProduct(ai, b.words[N - 1 - j])) + product[i + j] + carry;
      product[i + j] = static_cast<std::uint64_t>(p);
      carry = static_cast<std::uint64_t>(p >> 64);
    }
    product[i + N] = carry;
  }
  Fraction<N> f;
  for (std::size_t i = 0; i < N; ++i) f.words[i] = product[2 * N - 1 - i];
  return f;
}

// The same for two words, the power's fast path, written out: the lowest
// partial product matters only through its carry.
template <>
constexpr Fraction<2> operator*(const Fraction<2>& a, const Fraction<2>& b) {
  const DoubleWord high = WideProduct(a.words[0], b.words[0]);
  const DoubleWord cross1 = WideProduct(a.words[0], b.words[1]);
  const DoubleWord cross2 = WideProduct(a.words[1], b.words[0]);
  const std::uint64_t low = WideProduct(a.words[1], b.words[1]).high;
  const WideWord middle = WideWord{low} + cross1.low + cross2.low;
  const WideWord product =
      AsWide(high) + cross1.high + cross2.high + static_cast<std::uint64_t>(middle >> 64);
  return {{static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)}};
}

// (1 + a)(1 + b) - 1, truncated once; a result of 1 or more, which only the
// errors of values just below 2 can give, stays just below 1.
template <std::size_t N>
constexpr Fraction<N> OnePlusProduct(const Fraction<N>& a, const Fraction<N>& b) {
  Fraction<N> f = a * b;
  if (AddInto(f, a) || AddInto(f, b)) f.words.fill(~std::uint64_t{0});
  return f;
}

// a / d, truncated.
template <std::size_t N>
constexpr Fraction<N> operator/(const Fraction<N>& a, std::uint64_t d) {
  Fraction<N> f;
  WideWord rest = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const WideWord current = rest << 64 | a.words[i];
    f.words[i] = static_cast<std::uint64_t>(current / d);
    rest = current % d;
  }
  return f;
}

// numerator / denominator for numerator < denominator < 2^64, truncated.
template <std::size_t N>
constexpr Fraction<N> Quotient(std::uint64_t numerator, std::uint64_t denominator) {
  Fraction<N> f;
  WideWord rest = numerator;
  for (std::size_t i = 0; i < N; ++i) {
    const WideWord current = rest << 64;
    f.words[i] = static_cast<std::uint64_t>(current / denominator);
    rest = current % denominator;
  }
  return f;
}

// a x m for a whole m: the whole part of the product and its fraction, exact.
template <std::size_t N>
struct Mixed {
  std::uint64_t whole = 0;
  Fraction<N> fraction;
};

template <std::size_t N>
constexpr Mixed<N> TimesWhole(const Fraction<N>& a, std::uint64_t m) {
  Mixed<N> product;
  std::uint64_t carry = 0;
  for (std::size_t i = N; i-- > 0;) {
    const WideWord p = AsWide(WideProduct(a.words[i], m)) + carry;
    product.fraction.words[i] = static_cast<std::uint64_t>(p);
    carry = static_cast<std::uint64_t>(p >> 64);
  }
  product.whole = carry;
  return product;
}

// 1 - a for a > 0, exact.
template <std::size_t N>
constexpr Fraction<N> OneMinus(const Fraction<N>& a) {
  return Fraction<N>{} - a;
}

// The bits of a from `from` (counted from the top, 0 first) on, the rest
// cleared.
template <std::size_t N>
constexpr Fraction<N> BitsFrom(Fraction<N> a, unsigned from) {
  for (std::size_t i = 0; i < N; ++i) {
    const unsigned first = static_cast<unsigned>(64 * i);
    if (from >= first + 64)
      a.words[i] = 0;
    else if (from > first)
      a.words[i] &= ~std::uint64_t{0} >> (from - first);
  }
  return a;
}

// 2^-(position + 1): a single bit, `position` counted from the top.
template <std::size_t N>
constexpr Fraction<N> Bit(unsigned position) {
  Fraction<N> f;
  f.words[position / 64] = std::uint64_t{1} << (63 - position % 64);
  return f;
}

// Whether a and b are at most `units` units of the last word apart.
template <std::size_t N>
constexpr bool Within(const Fraction<N>& a, const Fraction<N>& b, std::uint64_t units) {
  const Fraction<N> gap = a < b ? b - a : a - b;
  for (std::size_t i = 0; i + 1 < N; ++i)
    if (gap.words[i] != 0) return false;
  return gap.words[N - 1] <= units;
}

}  // namespace sprintova::engine
