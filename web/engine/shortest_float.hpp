#pragma once
// A single's shortest text, as std::to_chars(first, last, value) writes it
// (the fewest significant digits that read back as the same single, the
// nearest such digits to it, in fixed or scientific form, whichever is
// shorter, fixed on a tie), for a C++ library that lacks it: Debian's
// emscripten. A test holds it against std::to_chars on the build machine.
//
// The digits come from exact integer arithmetic on the single and the two
// midpoints to its neighbours: the single is r / s, and every value within
// m- below or m+ above it reads back as it (the midpoints themselves when
// its significand is even, since reading rounds ties to even). Each digit
// is the next of r / s; the digits stop at the first that leaves the text,
// or the text with its last digit one up, within those bounds. Not through
// the C library's printf and strtod: in WebAssembly they compute in
// software 128-bit long doubles, 30 times slower.

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace sprintova::web {

namespace shortest {

// A whole number below 2^320 in words of 32 bits, the least significant
// first: the single scaled to a whole number with its bounds and a power of
// 10 is at most about 2^200.
struct Whole {
  std::array<std::uint32_t, 10> words{};
};

// value x 2^shift.
inline Whole Of(std::uint32_t value, int shift) {
  Whole w;
  const auto word = static_cast<std::size_t>(shift / 32);
  const std::uint64_t shifted = std::uint64_t{value} << (shift % 32);
  w.words[word] = static_cast<std::uint32_t>(shifted);
  w.words[word + 1] = static_cast<std::uint32_t>(shifted >> 32);
  return w;
}

inline void Times(Whole& w, std::uint32_t m) {
  std::uint64_t carry = 0;
  for (std::uint32_t& word : w.words) {
    const std::uint64_t p = std::uint64_t{word} * m + carry;
    word = static_cast<std::uint32_t>(p);
    carry = p >> 32;
  }
}

inline void TimesPowerOf10(Whole& w, int power) {
  for (; power >= 9; power -= 9) Times(w, 1000000000);
  static constexpr std::uint32_t kSmall[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                             100000000};
  if (power > 0) Times(w, kSmall[power]);
}

inline Whole operator+(const Whole& a, const Whole& b) {
  Whole sum;
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < sum.words.size(); ++i) {
    const std::uint64_t s = std::uint64_t{a.words[i]} + b.words[i] + carry;
    sum.words[i] = static_cast<std::uint32_t>(s);
    carry = s >> 32;
  }
  return sum;
}

// a - b for a >= b.
inline void Subtract(Whole& a, const Whole& b) {
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < a.words.size(); ++i) {
    const std::uint64_t d = std::uint64_t{a.words[i]} - b.words[i] - borrow;
    a.words[i] = static_cast<std::uint32_t>(d);
    borrow = d >> 63;
  }
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int Compare(const Whole& a, const Whole& b) {
  for (std::size_t i = a.words.size(); i-- > 0;)
    if (a.words[i] != b.words[i]) return a.words[i] < b.words[i] ? -1 : 1;
  return 0;
}

// The shortest digits of a finite single above 0, and the power of 10 of
// the first: value ~ 0.d1 d2 ... x 10^(exponent + 1).
struct Digits {
  std::string digits;
  int exponent;
};

// The same for the singles a run writes, from 2^-12 to 2^23 (f / 2^s with s
// from 1 to 35), in 64-bit words: a value reads back as the single when it
// lies between the midpoints to the neighbours, (4f - b) / 2^(s + 2) and
// (4f + 2) / 2^(s + 2) (b is 1 above a power of two, whose gap below is
// half the gap above, else 2), the midpoints included when f is even. The
// shortest digits are c 10^k for the greatest k at which a whole c lies
// there, and of two such c the nearer to the single, the even one on a tie.
// A single has at most 9 significant digits, so 10 values of k from the
// top one down always find it; a step whose numbers would pass 64 bits
// says so, and the general way takes the single instead.
inline bool ShortDigits(std::uint32_t f, int s, bool closerBelow, Digits& out) {
  const std::uint64_t low = 4 * std::uint64_t{f} - (closerBelow ? 1 : 2);
  const std::uint64_t high = 4 * std::uint64_t{f} + 2, at = 4 * std::uint64_t{f};
  const bool inclusive = f % 2 == 0;
  const int shift = s + 2;  // the three are over 2^shift
  // The top k: 10^k at or below the upper bound. floor(t log10 2) for the
  // bound's top bit t (exact for |t| below 1650) is it or one below it, so
  // the search starts one above, where 10^k may lie beyond the bound.
  const int top = static_cast<int>(std::bit_width(high)) - 1 - shift;
  int k = ((top * 78913) >> 18) + 1;
  static constexpr std::uint64_t kPowers[] = {
      1,        10,        100,        1000,        10000,        100000,        1000000,
      10000000, 100000000, 1000000000, 10000000000, 100000000000, 1000000000000, 10000000000000};
  constexpr int kMostPower = 13;
  for (int tries = 0; tries < 12; ++tries, --k) {
    // n / d for each of the three, with d = 2^shift 10^k for k >= 0 and the
    // numerators times 10^-k below.
    std::uint64_t lowN = low, highN = high, atN = at, d = 0;
    if (k >= 0) {
      if (k > kMostPower || shift >= 64 || kPowers[k] > (~std::uint64_t{0} >> shift)) return false;
      d = kPowers[k] << shift;
    } else {
      if (-k > kMostPower || shift >= 64) return false;
      const std::uint64_t m = kPowers[-k];
      if (__builtin_mul_overflow(low, m, &lowN) || __builtin_mul_overflow(high, m, &highN) ||
          __builtin_mul_overflow(at, m, &atN))
        return false;
      d = std::uint64_t{1} << shift;
    }
    if (highN < d) continue;  // 10^k lies above the upper bound
    // The whole numbers c with low <= c d <= high (strictly, unless inclusive).
    std::uint64_t least = lowN / d + (lowN % d != 0 ? 1 : 0);
    if (!inclusive && lowN % d == 0) ++least;
    std::uint64_t most = highN / d;
    if (!inclusive && highN % d == 0) --most;
    if (least > most) continue;
    // The nearest to the single, even on a tie, within them.
    const std::uint64_t whole = atN / d, rest = atN % d;
    std::uint64_t c = rest * 2 > d || (rest * 2 == d && whole % 2 != 0) ? whole + 1 : whole;
    if (c < least) c = least;
    if (c > most) c = most;
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, c).ptr;
    out.digits.assign(text, end);
    out.exponent = k + static_cast<int>(end - text) - 1;
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    return true;
  }
  return false;
}

inline Digits ShortestDigits(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const int field = static_cast<int>(bits >> 23);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const std::uint32_t f = field == 0 ? fraction : (fraction | 1u << 23);
  const int e = (field == 0 ? 1 : field) - 150;  // value = f x 2^e
  const bool even = f % 2 == 0;
  // Above a power of 2 the gap below is half the gap above.
  const bool closerBelow = fraction == 0 && field > 1;
  if (field != 0 && e >= -35 && e <= -1) {
    Digits digits;
    if (ShortDigits(f, -e, closerBelow, digits)) return digits;
  }
  // value = r / s, the bounds m- below and m+ above it.
  const int below = closerBelow ? 2 : 1;
  Whole r, s, plus, minus;
  if (e >= 0) {
    r = Of(f, e + below);
    s = Of(1, below);
    plus = Of(1, e + below - 1);
    minus = Of(1, e);
  } else {
    r = Of(f, below);
    s = Of(1, below - e);
    plus = Of(1, below - 1);
    minus = Of(1, 0);
  }
  // 10^k at or just above the upper bound: first a guess from the top bit,
  // which is never too large, then raised where it is too small.
  const int top = e + static_cast<int>(std::bit_width(f)) - 1;
  int k = static_cast<int>(std::ceil(top * 0.30102999566398120 - 1e-9));
  if (k >= 0) {
    TimesPowerOf10(s, k);
  } else {
    TimesPowerOf10(r, -k);
    TimesPowerOf10(plus, -k);
    TimesPowerOf10(minus, -k);
  }
  const auto reachesUp = [&] {  // r + m+ at or beyond s, as far as the bound reads back
    const int order = Compare(r + plus, s);
    return even ? order >= 0 : order > 0;
  };
  while (reachesUp()) {
    Times(s, 10);
    ++k;
  }
  Digits out{{}, k - 1};
  for (;;) {
    Times(r, 10);
    Times(plus, 10);
    Times(minus, 10);
    char digit = '0';
    while (Compare(r, s) >= 0) {
      Subtract(r, s);
      ++digit;
    }
    const int low = Compare(r, minus);
    const bool downReads = even ? low <= 0 : low < 0;
    const bool upReads = reachesUp();
    if (!downReads && !upReads) {
      out.digits += digit;
      continue;
    }
    bool up = upReads;
    if (downReads && upReads) {  // both read back: the nearer, to even on a tie
      const int half = Compare(r + r, s);
      up = half > 0 || (half == 0 && (digit - '0') % 2 != 0);
    }
    if (up && digit != '9') {
      ++digit;
    } else if (up) {
      // A 9 made 10 carries into the digits before it.
      digit = '0';
      std::size_t i = out.digits.size();
      while (i > 0 && out.digits[i - 1] == '9') out.digits[--i] = '0';
      if (i == 0) {
        out.digits.insert(0, "1");
        ++out.exponent;
      } else {
        ++out.digits[i - 1];
      }
    }
    out.digits += digit;
    break;
  }
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

}  // namespace shortest

// The text is put together in a buffer of its own, not in strings: in
// WebAssembly each of std::string's steps is a call into the C++ library,
// and a row writes a few dozen singles.
inline std::to_chars_result ShortestChars(char* first, char* last, float value) {
  char text[80];
  std::size_t size = 0;
  const auto put = [&](std::string_view part) {
    std::memcpy(text + size, part.data(), part.size());
    size += part.size();
  };
  // A whole number's digits, viewed in `digits`.
  const auto wholeText = [](char (&digits)[24], std::uint64_t whole) {
    return std::string_view(
        digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, whole).ptr -
                                         digits));
  };
  char wholeDigits[24];
  if (std::isnan(value)) {
    put(std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    put(value < 0 ? "-inf" : "inf");
  } else if (value == 0) {
    put(std::signbit(value) ? "-0" : "0");
  } else {
    const float magnitude = std::fabs(value);
    const shortest::Digits shortest = shortest::ShortestDigits(magnitude);
    const std::string_view digits = shortest.digits;
    const int exponent = shortest.exponent;
    const int n = static_cast<int>(digits.size());
    const int power = exponent < 0 ? -exponent : exponent;
    const int sign = value < 0 ? 1 : 0;
    // The lengths of both forms first: d.ddde+XX, and fixed.
    const int sciSize = sign + 1 + (n > 1 ? n : 0) + 2 + (power < 100 ? 2 : 3);
    // A single of 1 or more is normal, and one with a whole number's
    // shortest digits is that whole number, written with all its own
    // digits, as the library does; beyond 10^19 the scientific form is the
    // shorter anyway.
    std::string_view whole;
    int fixedSize = 0;
    if (exponent >= n - 1) {
      if (exponent >= 19) {
        fixedSize = sign + 64;
      } else {
        const auto bits = std::bit_cast<std::uint32_t>(magnitude);
        const std::uint64_t f = (bits & 0x7FFFFF) | 1u << 23;
        const int e = static_cast<int>(bits >> 23) - 150;
        whole = wholeText(wholeDigits, e >= 0 ? f << e : f >> -e);
        fixedSize = sign + static_cast<int>(whole.size());
      }
    } else if (exponent >= 0) {
      fixedSize = sign + n + 1;
    } else {
      fixedSize = sign + 2 + (-exponent - 1) + n;
    }
    if (sign != 0) put("-");
    if (fixedSize <= sciSize) {
      if (exponent >= n - 1) {
        put(whole);
      } else if (exponent >= 0) {
        put(digits.substr(0, static_cast<std::size_t>(exponent) + 1));
        put(".");
        put(digits.substr(static_cast<std::size_t>(exponent) + 1));
      } else {
        put("0.");
        for (int zero = 0; zero < -exponent - 1; ++zero) put("0");
        put(digits);
      }
    } else {
      put(digits.substr(0, 1));
      if (n > 1) {
        put(".");
        put(digits.substr(1));
      }
      put(exponent < 0 ? "e-" : "e+");
      if (power < 10) put("0");
      put(wholeText(wholeDigits, static_cast<std::uint64_t>(power)));
    }
  }
  if (static_cast<std::size_t>(last - first) < size) return {last, std::errc::value_too_large};
  std::memcpy(first, text, size);
  return {first + size, std::errc{}};
}

}  // namespace sprintova::web
