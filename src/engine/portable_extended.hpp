#pragma once
// The extended format in integer arithmetic, for machines whose long double
// is not it (arm64 and WebAssembly have 113-bit significands): a 64-bit
// significand, the exponent range of the x87's extended format, and every
// operation rounded to nearest with ties to even, so that each gives the bits
// the x87 gives.
//
// Every operation first forms its result exactly, or exactly but for one
// sticky bit below the last two bits that rounding looks at; Round then
// rounds that once. The results are formed on two 64-bit words
// (double_word.hpp), since WebAssembly has no 128-bit steps of its own;
// only a result below the normal range takes the general rounding on one
// 128-bit integer.

#include <bit>
#include <concepts>
#include <cstdint>

#include "engine/double_word.hpp"

namespace sprintova::engine {

struct PortableDivisor;

class PortableExtended {
 public:
  constexpr PortableExtended() = default;

  // Integers are exact up to 64 bits: the engine's constants and counts.
  template <std::integral Integer>
  constexpr PortableExtended(Integer value)  // NOLINT(google-explicit-constructor): 1 - 1 / x
      : negative_(value < 0) {
    std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    if (magnitude == 0) return;
    kind_ = Kind::Finite;
    const int shift = std::countl_zero(magnitude);
    significand_ = magnitude << shift;
    exponent_ = -shift;
  }

  // A single, exactly. Inlined: every stage widens its stored operands.
  [[gnu::always_inline]] static constexpr PortableExtended OfFloat(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    PortableExtended x;
    x.negative_ = (bits >> 31) != 0;
    const int field = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (field != 0 && field != 0xFF) {  // normal: the hidden bit on top, nothing to count
      x.kind_ = Kind::Finite;
      x.significand_ = (std::uint64_t{1} << 23 | fraction) << 40;
      x.exponent_ = field - 127 - 63;
      return x;
    }
    if (field == 0xFF) {
      x.kind_ = fraction == 0 ? Kind::Infinite : Kind::NotANumber;
      return x;
    }
    const std::uint64_t significand =
        field == 0 ? fraction : (std::uint64_t{1} << 23 | fraction);
    if (significand == 0) return x;
    return Normalized(x.negative_, significand, (field == 0 ? 1 : field) - 127 - 23);
  }

  // significand x 2^exponent, exactly; the significand is not 0 and the
  // value within the normal range.
  static constexpr PortableExtended OfParts(std::uint64_t significand, int exponent) {
    return Normalized(false, significand, exponent);
  }

  // Rounds to the nearest single, ties to even, to infinity beyond the
  // single range and through the subnormal singles below it. A normal
  // single is the top 24 of the 64 bits, rounded by the other 40: inlined
  // where a value is stored.
  [[gnu::always_inline]] constexpr float ToFloat() const {
    int top = exponent_ + 63;
    if (kind_ != Kind::Finite || top < -126 || top > 127) return ToFloatBeyondNormal();
    auto kept = static_cast<std::uint32_t>(significand_ >> 40);
    const std::uint64_t rest = significand_ & ((std::uint64_t{1} << 40) - 1);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 39;
    if (rest > kHalf || (rest == kHalf && (kept & 1) != 0)) {
      if (++kept == std::uint32_t{1} << 24) {
        kept >>= 1;
        ++top;
      }
    }
    const std::uint32_t sign = negative_ ? 0x80000000u : 0;
    if (top > 127) return std::bit_cast<float>(sign | 0x7F800000u);
    return std::bit_cast<float>(sign | static_cast<std::uint32_t>(top + 127) << 23 |
                                (kept & 0x7FFFFF));
  }

  constexpr bool IsNegative() const { return negative_; }
  constexpr bool IsFinite() const { return kind_ == Kind::Zero || kind_ == Kind::Finite; }
  constexpr bool IsNaN() const { return kind_ == Kind::NotANumber; }
  // For a finite value other than 0: value = Significand() x 2^Exponent(),
  // with the significand's top bit set.
  constexpr std::uint64_t Significand() const { return significand_; }
  constexpr int Exponent() const { return exponent_; }
  constexpr bool IsZero() const { return kind_ == Kind::Zero; }

  friend constexpr PortableExtended operator-(PortableExtended x) {
    x.negative_ = !x.negative_;
    return x;
  }
  friend constexpr PortableExtended Abs(PortableExtended x) {
    x.negative_ = false;
    return x;
  }

  friend constexpr PortableExtended operator+(const PortableExtended& a,
                                              const PortableExtended& b) {
    return Sum(a, b, b.negative_);
  }
  friend constexpr PortableExtended operator-(const PortableExtended& a,
                                              const PortableExtended& b) {
    return Sum(a, b, !b.negative_);
  }

  friend constexpr PortableExtended operator*(const PortableExtended& a,
                                              const PortableExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.IsNaN() || b.IsNaN()) return Special(Kind::NotANumber, false);
    if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
      if (a.IsZero() || b.IsZero()) return Special(Kind::NotANumber, false);
      return Special(Kind::Infinite, negative);
    }
    if (a.IsZero() || b.IsZero()) return Special(Kind::Zero, negative);
    return Round(negative, WideProduct(a.significand_, b.significand_), a.exponent_ + b.exponent_);
  }

  friend constexpr PortableExtended operator/(const PortableExtended& a,
                                              const PortableExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.IsNaN() || b.IsNaN()) return Special(Kind::NotANumber, false);
    if (a.kind_ == Kind::Infinite) {
      if (b.kind_ == Kind::Infinite) return Special(Kind::NotANumber, false);
      return Special(Kind::Infinite, negative);
    }
    if (b.kind_ == Kind::Infinite) return Special(Kind::Zero, negative);
    if (b.IsZero()) return Special(a.IsZero() ? Kind::NotANumber : Kind::Infinite, negative);
    if (a.IsZero()) return Special(Kind::Zero, negative);
    const std::uint64_t d = b.significand_;
    return FiniteQuotient(a, b, [d](std::uint64_t high) { return DivideNormalized(high, 0, d); });
  }

  // a / b.value, bit for bit, by b's reciprocal (below).
  friend constexpr PortableExtended operator/(const PortableExtended& a, const PortableDivisor& b);
  friend constexpr PortableDivisor WithReciprocal(const PortableExtended& value);

  friend constexpr bool operator==(const PortableExtended& a, const PortableExtended& b) {
    return Order(a, b) == 0;
  }
  friend constexpr bool operator<(const PortableExtended& a, const PortableExtended& b) {
    return Order(a, b) == -1;
  }
  friend constexpr bool operator<=(const PortableExtended& a, const PortableExtended& b) {
    const int order = Order(a, b);
    return order == -1 || order == 0;
  }
  friend constexpr bool operator>(const PortableExtended& a, const PortableExtended& b) {
    return b < a;
  }
  friend constexpr bool operator>=(const PortableExtended& a, const PortableExtended& b) {
    return b <= a;
  }

 private:
  __extension__ typedef unsigned __int128 Wide;
  enum class Kind : std::uint8_t { Zero, Finite, Infinite, NotANumber };

  // The x87's extended range: normal values from 2^-16382, subnormal ones
  // down to 2^-16445, and infinity from 2^16384.
  static constexpr int kMinUlp = -16382 - 63;
  static constexpr int kMaxTop = 16383;
  static constexpr int kMinFloatUlp = -149;

  // ToFloat for zeros, infinities, NaN and values beyond the normal singles.
  constexpr float ToFloatBeyondNormal() const {
    const std::uint32_t sign = negative_ ? 0x80000000u : 0;
    switch (kind_) {
      case Kind::Zero: return std::bit_cast<float>(sign);
      case Kind::Infinite: return std::bit_cast<float>(sign | 0x7F800000u);
      case Kind::NotANumber: return std::bit_cast<float>(sign | 0x7FC00000u);
      case Kind::Finite: break;
    }
    const Rounded r = RoundToBits(significand_, exponent_, 24, kMinFloatUlp);
    if (r.significand == 0) return std::bit_cast<float>(sign);
    if (r.ulp + 23 > 127) return std::bit_cast<float>(sign | 0x7F800000u);
    if (r.significand < (std::uint64_t{1} << 23))  // subnormal, at the least ulp
      return std::bit_cast<float>(sign | static_cast<std::uint32_t>(r.significand));
    const auto field = static_cast<std::uint32_t>(r.ulp + 23 + 127);
    return std::bit_cast<float>(sign | field << 23 |
                                (static_cast<std::uint32_t>(r.significand) & 0x7FFFFF));
  }

  static constexpr PortableExtended Special(Kind kind, bool negative) {
    PortableExtended x;
    x.kind_ = kind;
    x.negative_ = negative;
    return x;
  }

  static constexpr PortableExtended Normalized(bool negative, std::uint64_t significand,
                                               int exponent) {
    PortableExtended x;
    x.kind_ = Kind::Finite;
    x.negative_ = negative;
    const int shift = std::countl_zero(significand);
    x.significand_ = significand << shift;
    x.exponent_ = exponent - shift;
    return x;
  }

  struct Rounded {
    std::uint64_t significand;  // at most `precision` bits; 0 when it rounds to 0
    int ulp;                    // the exponent of its last bit
  };

  // bits x 2^exponent rounded to `precision` bits, ties to even, with the
  // last bit never below 2^minUlp. A set bit 0 of `bits` may stand for a
  // nonzero rest below it, so long as rounding drops at least two bits.
  static constexpr Rounded RoundToBits(Wide bits, int exponent, int precision, int minUlp) {
    const int top =
        127 -
        engine::CountlZero({static_cast<std::uint64_t>(bits >> 64), static_cast<std::uint64_t>(bits)}) +
        exponent;
    int ulp = top - (precision - 1);
    if (ulp < minUlp) ulp = minUlp;
    const int drop = ulp - exponent;
    if (drop <= 0) return {static_cast<std::uint64_t>(bits << -drop), ulp};
    if (drop > 128) return {0, ulp};
    const Wide kept = drop == 128 ? 0 : bits >> drop;
    const Wide rest = drop == 128 ? bits : bits & ((Wide{1} << drop) - 1);
    const Wide half = Wide{1} << (drop - 1);
    Wide rounded = kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
    if (rounded >> precision != 0) {  // carried into a new top bit
      rounded >>= 1;
      ++ulp;
    }
    return {static_cast<std::uint64_t>(rounded), ulp};
  }


  // bits x 2^exponent, rounded to the format.
  // Inlined into each operation, where the words are still in registers.
  [[gnu::always_inline]] static constexpr PortableExtended Round(bool negative, DoubleWord bits,
                                                                 int exponent) {
    if (bits.high == 0 && bits.low == 0) return Special(Kind::Zero, negative);
    // Normalized, the top word is the significand and the low word what
    // rounding drops, unless the result is below the normal range.
    const int shift = engine::CountlZero(bits);
    int ulp = exponent - shift + 64;
    if (ulp < kMinUlp) return RoundBelowNormal(negative, bits, exponent);
    const DoubleWord normalized = ShiftLeft(bits, shift);
    std::uint64_t significand = normalized.high;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (normalized.low > kHalf || (normalized.low == kHalf && (significand & 1) != 0)) {
      if (++significand == 0) {
        significand = kHalf;
        ++ulp;
      }
    }
    if (ulp + 63 > kMaxTop) return Special(Kind::Infinite, negative);
    PortableExtended x;
    x.kind_ = Kind::Finite;
    x.negative_ = negative;
    x.significand_ = significand;
    x.exponent_ = ulp;
    return x;
  }

  // The same for results that come out subnormal or 0: rare enough that one
  // 128-bit integer serves.
  static constexpr PortableExtended RoundBelowNormal(bool negative, const DoubleWord& bits,
                                                     int exponent) {
    const Rounded r = RoundToBits(Wide{bits.high} << 64 | bits.low, exponent, 64, kMinUlp);
    if (r.significand == 0) return Special(Kind::Zero, negative);
    return Normalized(negative, r.significand, r.ulp);
  }

  // a + b with b's sign taken as `bNegative`.
  static constexpr PortableExtended Sum(PortableExtended a, PortableExtended b, bool bNegative) {
    b.negative_ = bNegative;
    if (a.IsNaN() || b.IsNaN()) return Special(Kind::NotANumber, false);
    if (a.kind_ == Kind::Infinite) {
      if (b.kind_ == Kind::Infinite && a.negative_ != b.negative_)
        return Special(Kind::NotANumber, false);
      return a;
    }
    if (b.kind_ == Kind::Infinite) return b;
    if (b.IsZero()) {
      // -0 + -0 is -0; any other sum with a zero is the other operand, +0 for two zeros.
      if (a.IsZero()) return Special(Kind::Zero, a.negative_ && b.negative_);
      return a;
    }
    if (a.IsZero()) return b;
    // a is the larger in magnitude.
    if (a.exponent_ < b.exponent_ ||
        (a.exponent_ == b.exponent_ && a.significand_ < b.significand_)) {
      const PortableExtended t = a;
      a = b;
      b = t;
    }
    // a's significand is the top word, with a word of room below it: an
    // alignment of up to 64 bits loses nothing, and beyond that b is below
    // a's last bit by more than the two bits rounding looks at, so a sticky
    // bit stands for what falls off.
    const DoubleWord larger{a.significand_, 0};
    const std::uint64_t smaller = b.significand_;
    const int distance = a.exponent_ - b.exponent_;
    DoubleWord aligned;
    if (distance == 0) {
      aligned = {smaller, 0};
    } else if (distance < 64) {
      aligned = {smaller >> distance, smaller << (64 - distance)};
    } else if (distance == 64) {
      aligned = {0, smaller};
    } else if (distance < 128) {
      aligned = {0, smaller >> (distance - 64)};
      if ((smaller << (128 - distance)) != 0) aligned.low |= 1;
    } else {
      aligned = {0, 1};
    }
    const int exponent = a.exponent_ - 64;
    if (a.negative_ == b.negative_) {
      bool carry = false;
      DoubleWord sum = Add(larger, aligned, carry);
      if (!carry) return Round(a.negative_, sum, exponent);
      // 129 bits: halved, the bit that falls off kept as a sticky bit.
      sum = {sum.high >> 1 | std::uint64_t{1} << 63, sum.low >> 1 | sum.high << 63 | (sum.low & 1)};
      return Round(a.negative_, sum, exponent + 1);
    }
    const DoubleWord difference = Subtract(larger, aligned);
    // An exact cancellation is +0 when rounding to nearest.
    if (difference.high == 0 && difference.low == 0) return Special(Kind::Zero, false);
    return Round(a.negative_, difference, exponent);
  }

  // a / b for a and b finite and not 0, where divide(high) is
  // DivideNormalized(high, 0, b's significand). 2^64 a / b has 64 or 65
  // bits, the top one set when a >= b (both significands have their top
  // bits set, so a < 2 b); one more bit of the quotient and a sticky bit for
  // the rest of the remainder give rounding all it needs.
  template <class Divide>
  [[gnu::always_inline]] static constexpr PortableExtended FiniteQuotient(
      const PortableExtended& a, const PortableExtended& b, Divide divide) {
    const std::uint64_t d = b.significand_;
    const bool above = a.significand_ >= d;
    const WordQuotient q = divide(above ? a.significand_ - d : a.significand_);
    const bool nextBit = q.remainder >= d - q.remainder;  // twice the remainder >= d
    const bool rest = nextBit ? q.remainder != d - q.remainder : q.remainder != 0;
    const DoubleWord bits{(above ? std::uint64_t{4} : 0) | q.quotient >> 62,
                          q.quotient << 2 | std::uint64_t{nextBit} << 1 | std::uint64_t{rest}};
    return Round(a.negative_ != b.negative_, bits, a.exponent_ - b.exponent_ - 66);
  }

  // -1, 0 or 1 as a is below, equal to or above b; 2 when either is NaN.
  static constexpr int Order(const PortableExtended& a, const PortableExtended& b) {
    if (a.IsNaN() || b.IsNaN()) return 2;
    const int signA = a.IsZero() ? 0 : (a.negative_ ? -1 : 1);
    const int signB = b.IsZero() ? 0 : (b.negative_ ? -1 : 1);
    if (signA != signB) return signA < signB ? -1 : 1;
    if (signA == 0) return 0;
    const bool aInfinite = a.kind_ == Kind::Infinite, bInfinite = b.kind_ == Kind::Infinite;
    int magnitude = 0;
    if (aInfinite || bInfinite) {
      magnitude = aInfinite == bInfinite ? 0 : (aInfinite ? 1 : -1);
    } else if (a.exponent_ != b.exponent_) {
      magnitude = a.exponent_ < b.exponent_ ? -1 : 1;
    } else if (a.significand_ != b.significand_) {
      magnitude = a.significand_ < b.significand_ ? -1 : 1;
    }
    return signA < 0 ? -magnitude : magnitude;
  }

  // A finite value other than 0 is significand_ x 2^exponent_ with the top
  // bit of significand_ set; subnormal values of the range are kept so too.
  std::uint64_t significand_ = 0;
  int exponent_ = 0;
  bool negative_ = false;
  Kind kind_ = Kind::Zero;
};

// A divisor that divides many times, with the reciprocal of its
// significand: a / it is a / value, bit for bit, without a division.
struct PortableDivisor {
  PortableExtended value;
  WordReciprocal reciprocal;  // of value's significand, where value is finite and not 0
};

constexpr PortableDivisor WithReciprocal(const PortableExtended& value) {
  return {value, value.kind_ == PortableExtended::Kind::Finite ? ReciprocalOf(value.significand_)
                                                               : WordReciprocal{}};
}

constexpr PortableExtended operator/(const PortableExtended& a, const PortableDivisor& b) {
  using Kind = PortableExtended::Kind;
  if (a.kind_ != Kind::Finite || b.value.kind_ != Kind::Finite) return a / b.value;
  return PortableExtended::FiniteQuotient(
      a, b.value, [&b](std::uint64_t high) { return DivideByReciprocal(high, 0, b.reciprocal); });
}

}  // namespace sprintova::engine
