#include "engine/power.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <tuple>

#include "engine/run_stages.hpp"

#ifdef SPRINTOVA_X87_EXTENDED
#include <emmintrin.h>
#endif

// How the power is worked out, and why it is the nearest extended value.
//
// For a base x = (1 + M 2^-23) 2^e (M a 23-bit whole number) and an exponent
// y, x^y = 2^t with t = y log2 x = y (e + log2 m). Every quantity below is a
// fixed-point fraction of N words (wide_fraction.hpp), with unit
// u = 2^(-64 N); each product and quotient truncates once, by less than 1 u.
// The fast path has N = 2 (u = 2^-128), the fallback N = 4 (u = 2^-256).
//
// Constants. ln 2 and log2 e - 1 are written out to 256 bits, truncated:
// errors below 1 u. 1/(2k+1) is truncated: below 1 u. c_k = (ln 2)^k / k!
// comes from c_(k-1) x ln 2 / k: error below (2 + 0.7 x 3) / k + 1 <= 3 u.
//
// Logarithm. With c = 1 + j/64 for the top 6 bits j of M, ln m = ln c +
// 2 atanh z, z = (m - c) / (m + c) < 2^-7, a quotient of two whole numbers.
// 2 atanh z = 2 z (1 + w/3 + ... + w^K/(2K+1)) with w = z^2 < 2^-14, summed
// from the inside out; the first term left out is below 2^-7 w^(K+1), under
// 1 u for K = 9 (N = 2) and K = 18 (N = 4). Tracing each truncation (z and
// w below 1.02 u, the inner sum below 2.01 u, w times it below 1.35 u) gives
// 2 atanh z within 7 u. ln c is the sum of j such terms, ln((64+i)/(63+i)) =
// 2 atanh(1/(127+2i)): within 63 x 7 = 441 u, so ln m is within 448 u, and
// log2 m = ln m + ln m x (log2 e - 1) within 448 x 1.443 + 2 < 2^10 u = E_L.
// log2 x = e + log2 m keeps it: its whole part is exact, and for e < 0 the
// fraction of -log2 x is 1 - log2 m, exact.
//
// Exponent. |y| = Y 2^s with a 24-bit Y; |t| = Y (whole + fraction) 2^s is
// formed exactly and shifted, truncating once: |t| is within
// |y| E_L + 1 u <= 2^max(0, s + 24) E_L + 1 u = E_t. With t = n + f, f in
// [0, 1), f is within E_t too. The results at the edges of the range (t
// beyond 2^15 in size, n >= 16384 or below the least subnormal) are settled
// before any of this.
//
// Exponential. f = j1/64 + j2/4096 + r, split exactly, r < 2^-12, and
// 2^f = 2^(j1/64) 2^(j2/4096) 2^r. 2^r - 1 = sum of c_k r^k for k = 1..K,
// from the inside out: each inner sum stays within 4.07 u, the result within
// 1.07 u, and the first term left out, below (r ln 2)^(K+1)/(K+1)!, is under
// 1 u for K = 8 (N = 2) and K = 16 (N = 4): within 3 u. (The fast path sums
// the inner part from c_4 on in one word: that part is then within
// 3.01 x 2^64 u, and each of the three levels above divides its error by at
// least 2^12 (r) and adds 2 u, so 2^r - 1 is within 2^18 u, and E below
// is 2^19 + 2 E_t.) The tables hold
// 2^(j/4096) - 1 and 2^(j/64) - 1, each entry the product of the previous
// one and the first, (1 + a)(1 + b) - 1 = a + b + ab truncated once; their
// first entries are 2^r - 1 at r = 2^-12 and 2^-6 (the latter with K = 15 and
// 26 terms): within 3 u. An entry's error is the previous one's times at
// most 1.0002 (fine) or 1.011 (coarse), plus 3 x 1.011 + 1 u or 3 x 2 + 1 u:
// the fine table is within 260 u < 2^9 u, the coarse one within 630 u <
// 2^10 u. Their product is within 2^10 x 1.011 + 2^9 x 2 + 1 < 2060 u (the
// fast path keeps the 4,096 products in one table, the same bits), and
// with 2^r, within 2060 x 1.0002 + 7 < 2^12 u. An error d in f moves 2^f (< 2)
// by at most 2 x ln 2 x d (1 + 2^-100) < 1.4 d. So the computed 2^f - 1 is
// within E = 2^12 + 2 E_t units of the true one.
//
// Rounding test. 2^f is rounded to 64 significant bits (fewer below 2^-16382,
// where the result is subnormal): the fraction bits beyond the kept ones,
// `rest`, are compared with half a unit of the last kept bit. If they differ
// by more than E, the true 2^f lies on the same side of that midpoint as the
// computed one, and the other midpoints are half a unit away, so both round
// alike. If not, the fallback first looks for an exact power: x^y is a
// dyadic rational only when x = w^(2^k) 2^(e 2^k) for y = a / 2^k (a odd,
// and w an odd whole number), and then it is w^a 2^(e a), which ExactPower
// forms in integers when w^a has at most 66 bits (a midpoint has 65) and
// rounds, ties to even. Every other power is irrational, not dyadic, or a
// dyadic of more than 66 bits, so no midpoint, and the fallback works it
// out again with N = 4, where E is 2^128 times smaller.
// What that still cannot decide (a power within about 2^-240 of a midpoint,
// of which no pair the tests or the full runs tried came near) is rounded as
// the fallback computed it.
//
// Series (NextPower). A fit raises one base x to exponents e_k = e_0 + k s, s
// the same number of last places of one binade each time, so e_k - e_(k-1) is
// exactly s, a single, and x^e_k = x^e_(k-1) x^s. Take W = 2^n (1 + F) for a
// computed power and V for the true one, and W = V (1 + rho). The fast path
// gives W_0 and W_s = 2^m (1 + G) with F and G within E_0 and E_s units of the
// true ones (above, with their own E_t), and since V / 2^n > 1 - 2^-77 there
// (the error of t is below 2^-78), |rho| <= E_0 + 1 and E_s + 1 units (u =
// 2^-128). A step forms (1 + F)(1 + G) = 1 + F + G + F G with F G truncated
// once (below 1 u), and when that is 2 or more halves it, dropping one bit
// (below 1 u of the halved value): the product falls short by less than 2 u,
// relatively, of the exact product of W_(k-1) and W_s. Then 1 + rho_k = (1 +
// rho_(k-1)) (1 + rho_s)(1 - tau), |tau| < 2 u, and while each |rho| < 2^-74
// the products of two of them stay below 1 u: |rho_k| <= |rho_(k-1)| + |rho_s|
// + 3 units, which is what the series carries (`relative`). A series goes on
// only while both are below 2^52 units and for at most 1,024 steps, so they
// stay below 2^54. The rounding test needs the error of 1 + F itself: with 1 +
// F < 2, |W - V| / 2^n < 2 |rho| (1 + 2^-70) <= 2 relative + 1 units. The test
// is then the fast path's, with that error, for results well inside the normal
// range; what it cannot decide goes to the fallback as before, so the series
// gives Power's result. The dialogue's 400 trials carry at most about 2^28
// units, 2^-100: about one power in 2^35 needs the fallback.

namespace sprintova::engine {
namespace {

// ln 2 and log2 e - 1, truncated to 256 bits.
constexpr std::array<std::uint64_t, 4> kLn2 = {0xB17217F7D1CF79ABull, 0xC9E3B39803F2F6AFull,
                                               0x40F343267298B62Dull, 0x8A0D175B8BAAFA2Bull};
constexpr std::array<std::uint64_t, 4> kLog2eMinus1 = {
    0x71547652B82FE177ull, 0x7D0FFDA0D23A7D11ull, 0xD6AEF551BAD2B4B1ull, 0x164A2CD9A342648Full};

// How many terms each series takes at each width.
template <std::size_t N>
struct SeriesTerms;
template <>
struct SeriesTerms<2> {
  static constexpr int kAtanh = 9, kExp = 8, kExpCoarse = 15;
};
template <>
struct SeriesTerms<4> {
  static constexpr int kAtanh = 18, kExp = 16, kExpCoarse = 26;
};

constexpr int kMaxTerms = 26;

template <std::size_t N>
struct Tables {
  Fraction<N> log2eMinus1;
  std::array<Fraction<N>, kMaxTerms + 1> expCoefficient;    // [k] = (ln 2)^k / k!
  std::array<Fraction<N>, kMaxTerms + 1> atanhCoefficient;  // [k] = 1 / (2k + 1)
  std::array<Fraction<N>, 64> lnStep;                       // [j] = ln(1 + j/64)
  std::array<Fraction<N>, 64> coarse;                       // [j] = 2^(j/64) - 1
  std::array<Fraction<N>, 64> fine;                         // [j] = 2^(j/4096) - 1
};

// 2^r - 1 for r <= 2^-6, with `terms` terms.
template <std::size_t N>
Fraction<N> TwoToTheMinusOne(const Tables<N>& tables, const Fraction<N>& r, int terms) {
  Fraction<N> sum = tables.expCoefficient[static_cast<std::size_t>(terms)];
  for (int k = terms - 1; k >= 1; --k)
    sum = tables.expCoefficient[static_cast<std::size_t>(k)] + r * sum;
  return r * sum;
}

// 2 atanh(a / b) = ln((b + a) / (b - a)), for a / b < 2^-7.
// The same in the fast path, r < 2^-12 and N = 2: the inner sums from c_4 on
// in one word, since each level's error reaches the result only through a
// further factor r < 2^-12.
[[gnu::always_inline]] inline Fraction<2> FastTwoToTheMinusOne(const Tables<2>& tables, const Fraction<2>& r) {
  const std::uint64_t r1 = r.words[0];
  std::uint64_t inner = tables.expCoefficient[SeriesTerms<2>::kExp].words[0];
  for (int k = SeriesTerms<2>::kExp - 1; k >= 4; --k)
    inner = tables.expCoefficient[static_cast<std::size_t>(k)].words[0] +
            WideProduct(r1, inner).high;
  Fraction<2> sum{{inner, 0}};
  for (int k = 3; k >= 1; --k) sum = tables.expCoefficient[static_cast<std::size_t>(k)] + r * sum;
  return r * sum;
}

template <std::size_t N>
Fraction<N> TwiceAtanh(const Tables<N>& tables, std::uint64_t a, std::uint64_t b) {
  const Fraction<N> z = Quotient<N>(a, b);
  const Fraction<N> w = z * z;
  constexpr int kTerms = SeriesTerms<N>::kAtanh;
  Fraction<N> sum = tables.atanhCoefficient[kTerms];
  for (int k = kTerms - 1; k >= 1; --k)
    sum = tables.atanhCoefficient[static_cast<std::size_t>(k)] + w * sum;
  const Fraction<N> once = z + z * (w * sum);
  return once + once;
}

template <std::size_t N>
Tables<N> MakeTables() {
  Tables<N> t;
  const Fraction<N> ln2 = Leading<N>(kLn2);
  t.log2eMinus1 = Leading<N>(kLog2eMinus1);
  t.expCoefficient[1] = ln2;
  for (std::size_t k = 2; k <= kMaxTerms; ++k)
    t.expCoefficient[k] = (t.expCoefficient[k - 1] * ln2) / k;
  for (std::size_t k = 1; k <= kMaxTerms; ++k) t.atanhCoefficient[k] = Quotient<N>(1, 2 * k + 1);
  for (std::size_t j = 1; j < 64; ++j)
    t.lnStep[j] = t.lnStep[j - 1] + TwiceAtanh(t, 1, 127 + 2 * j);
  t.fine[1] = TwoToTheMinusOne(t, Bit<N>(11), SeriesTerms<N>::kExp);
  t.coarse[1] = TwoToTheMinusOne(t, Bit<N>(5), SeriesTerms<N>::kExpCoarse);
  for (std::size_t j = 2; j < 64; ++j) {
    t.fine[j] = OnePlusProduct(t.fine[j - 1], t.fine[1]);
    t.coarse[j] = OnePlusProduct(t.coarse[j - 1], t.coarse[1]);
  }
  return t;
}

template <std::size_t N>
[[gnu::always_inline]] inline const Tables<N>& TablesOf() {
  static const Tables<N> tables = MakeTables<N>();
  return tables;
}

// The fast path's 2^(j/4096) - 1 for every j below 4096, each entry the
// coarse and fine entries' product as the two-table method forms it, so
// that a power costs one product fewer and gives the same bits (64 kB).
using WholeTable = std::array<Fraction<2>, 4096>;

WholeTable MakeWholeTable() {
  const Tables<2>& tables = TablesOf<2>();
  WholeTable whole;
  for (std::size_t j = 0; j < whole.size(); ++j)
    whole[j] = OnePlusProduct(tables.coarse[j >> 6], tables.fine[j & 63]);
  return whole;
}

const WholeTable& WholeTableOf() {
  static const WholeTable whole = MakeWholeTable();
  return whole;
}

// A finite single other than 0 as (1 + fraction / 2^23) 2^exponent.
struct Unpacked {
  std::uint32_t fraction;  // 23 bits
  int exponent;
};

Unpacked Unpack(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const int field = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t fraction = bits & 0x7FFFFF;
  if (field != 0) return {fraction, field - 127};
  // Subnormal: shift the leading bit up to the hidden place.
  const int shift = std::countl_zero(fraction) - 8;
  fraction = (fraction << shift) & 0x7FFFFF;
  return {fraction, -126 - shift};
}

template <std::size_t N>
struct Logarithm {
  bool negative = false;
  std::uint32_t whole = 0;
  Fraction<N> fraction;
};

template <std::size_t N>
Logarithm<N> Log2(float base) {
  const Tables<N>& tables = TablesOf<N>();
  const Unpacked x = Unpack(base);
  const std::uint32_t j = x.fraction >> 17;
  const std::uint64_t above = x.fraction & 0x1FFFF;                             // (m - c) 2^23
  const std::uint64_t sum = (std::uint64_t{1} << 24) + x.fraction + (j << 17);  // (m + c) 2^23
  const Fraction<N> ln = tables.lnStep[j] + TwiceAtanh(tables, above, sum);
  const Fraction<N> log2m = ln + ln * tables.log2eMinus1;
  Logarithm<N> log;
  if (x.exponent >= 0) {
    log.whole = static_cast<std::uint32_t>(x.exponent);
    log.fraction = log2m;
  } else if (log2m.IsZero()) {
    log.negative = true;
    log.whole = static_cast<std::uint32_t>(-x.exponent);
  } else {
    log.negative = true;
    log.whole = static_cast<std::uint32_t>(-x.exponent - 1);
    log.fraction = OneMinus(log2m);
  }
  return log;
}

Extended Infinity() { return Ext(std::numeric_limits<float>::infinity()); }

// What the exponential gives: a value as significand x 2^exponent, 0, an
// infinity, or nothing when the rounding test cannot decide. It stays in
// whole numbers until the end, since an extended value put together in
// memory costs a stalled load on its way to the register.
struct Rounded {
  enum class Kind { kUndecided, kZero, kInfinity, kValue } kind = Kind::kUndecided;
  std::uint64_t significand = 0;
  int exponent = 0;
};

constexpr Rounded kUndecided{Rounded::Kind::kUndecided};
constexpr Rounded kInfinite{Rounded::Kind::kInfinity};

// 2^e for e from kLeastScale up, which covers every power that the engine
// makes.
constexpr int kLeastScale = -192;
using ScaleTable = std::array<Extended, 256>;

ScaleTable MakeScales() {
  ScaleTable scales{};
  for (std::size_t i = 0; i < scales.size(); ++i)
    scales[i] = ExtendedOf(1, kLeastScale + static_cast<int>(i));
  return scales;
}

const ScaleTable& ScalesOf() {
  static const ScaleTable scales = MakeScales();
  return scales;
}

// A significand below 2^64 is exact in the format, and so is its product
// with a power of two whose result is normal.
[[gnu::always_inline]] inline Extended ExtendedOfRounded(const Rounded& rounded) {
  switch (rounded.kind) {
    case Rounded::Kind::kZero:
      return 0;
    case Rounded::Kind::kInfinity:
      return Infinity();
    default:
      break;
  }
#ifdef SPRINTOVA_X87_EXTENDED
  const int shift = std::countl_zero(rounded.significand);
  const int biased = rounded.exponent - shift + 63 + 16383;
  if (biased > 0 && biased < 0x7FFF) {
    const __m128i layout =
        _mm_set_epi64x(biased, static_cast<long long>(rounded.significand << shift));
    Extended value;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&value), layout);
    return value;
  }
#endif
  // In integers a value is put together from its parts directly, which
  // costs less than the product with a power of two.
  if constexpr (!kExtendedInHardware) return ExtendedOf(rounded.significand, rounded.exponent);
  const ScaleTable& scales = ScalesOf();
  const int index = rounded.exponent - kLeastScale;
  if (index >= 0 && index < static_cast<int>(scales.size()))
    return Extended(rounded.significand) * scales[static_cast<std::size_t>(index)];
  return ExtendedOf(rounded.significand, rounded.exponent);
}

Rounded ValueOf(std::uint64_t significand, long exponent) {
  return {Rounded::Kind::kValue, significand, static_cast<int>(exponent)};
}

// The greatest and least powers of two of the last place of an extended value.
constexpr long kMaxTop = 16383, kLeastUlp = -16382 - 63;

// The power before its rounding: 2^n (1 + power), with `power` within
// `error` units of its last word of the true value's (when kind is kValue;
// otherwise the power is 0 or infinite).
template <std::size_t N>
struct Exponential {
  Rounded::Kind kind = Rounded::Kind::kValue;
  long n = 0;
  Fraction<N> power;
  std::uint64_t error = 0;
};

template <std::size_t N>
constexpr Exponential<N> kZeroExponential{Rounded::Kind::kZero, 0, {}, 0};
template <std::size_t N>
constexpr Exponential<N> kInfiniteExponential{Rounded::Kind::kInfinity, 0, {}, 0};

// The power from the base's logarithm, before its rounding.
template <std::size_t N>
[[gnu::always_inline]] inline Exponential<N> ExponentialOfLog(const Logarithm<N>& log, float exponent) {
  const auto bits = std::bit_cast<std::uint32_t>(exponent);
  const bool negative = log.negative != ((bits >> 31) != 0);
  const Unpacked y = Unpack(exponent);
  const std::uint64_t ySignificand = std::uint64_t{1} << 23 | y.fraction;
  const int yShift = y.exponent - 23;

  // |t| = ySignificand (whole + fraction) 2^yShift, as a whole part and a
  // fraction; beyond 2^15 the power is far outside the extended range.
  Mixed<N> t = TimesWhole(log.fraction, ySignificand);
  t.whole += ySignificand * log.whole;
  constexpr std::uint64_t kTooLarge = std::uint64_t{1} << 15;
  if (yShift >= 0) {
    if (yShift >= 15 || t.whole >= (kTooLarge >> yShift))
      return negative ? kZeroExponential<N> : kInfiniteExponential<N>;
    for (int i = 0; i < yShift; ++i) {
      t.whole = t.whole << 1 | t.fraction.words[0] >> 63;
      t.fraction = t.fraction + t.fraction;
    }
  } else {
    for (int left = -yShift; left > 0;) {
      const int step = left < 63 ? left : 63;
      // Shift the whole part and the words right by `step`, truncating.
      std::uint64_t carried = t.whole;
      t.whole >>= step;
      for (std::size_t i = 0; i < N; ++i) {
        const std::uint64_t word = t.fraction.words[i];
        t.fraction.words[i] = word >> step | carried << (64 - step);
        carried = word;
      }
      left -= step;
    }
    if (t.whole >= kTooLarge) return negative ? kZeroExponential<N> : kInfiniteExponential<N>;
  }

  // t = n + f.
  long n = static_cast<long>(t.whole);
  Fraction<N> f = t.fraction;
  if (negative) {
    n = -n;
    if (!f.IsZero()) {
      n -= 1;
      f = OneMinus(f);
    }
  }
  if (n > kMaxTop) return kInfiniteExponential<N>;
  if (n < kLeastUlp) return kZeroExponential<N>;

  // E_t and E, in units of the last word (see above).
  constexpr std::uint64_t kLogError = 1u << 10, kExpError = N == 2 ? 1u << 19 : 1u << 12;
  const int yTop = y.exponent + 1;  // |y| < 2^yTop
  // |t| < 2^15 and |log2 x| >= 2^-24 keep yTop below 40.
  const int yScale = yTop < 0 ? 0 : (yTop > 40 ? 40 : yTop);
  const std::uint64_t tError = (kLogError << yScale) + 1;
  const std::uint64_t error = kExpError + 2 * tError;

  const Tables<N>& tables = TablesOf<N>();
  const Fraction<N> r = BitsFrom(f, 12);
  Fraction<N> power;
  if constexpr (N == 2) {
    power = OnePlusProduct(WholeTableOf()[f.words[0] >> 52], FastTwoToTheMinusOne(tables, r));
  } else {
    const auto j1 = static_cast<std::size_t>(f.words[0] >> 58);
    const auto j2 = static_cast<std::size_t>((f.words[0] >> 52) & 63);
    const Fraction<N> twoToR = TwoToTheMinusOne(tables, r, SeriesTerms<N>::kExp);
    power = OnePlusProduct(OnePlusProduct(tables.coarse[j1], tables.fine[j2]), twoToR);
  }

  return {Rounded::Kind::kValue, n, power, error};
}

// The power rounded to the extended format; undecided when the rounding test
// cannot decide within the error and `decide` is false.
template <std::size_t N>
[[gnu::always_inline]] inline Rounded RoundedOf(const Exponential<N>& exponential, bool decide) {
  if (exponential.kind != Rounded::Kind::kValue) return {exponential.kind};
  const long n = exponential.n;
  const Fraction<N>& power = exponential.power;
  // Keep 63 fraction bits, fewer for a subnormal result.
  const auto kept = static_cast<unsigned>(n - kLeastUlp < 63 ? n - kLeastUlp : 63);
  if constexpr (N == 2) {
    if (kept == 63) {
      // The same for the fast path's normal results, written out: the rest
      // is the first word's last bit and the second word, and the midpoint
      // is that last bit alone.
      const std::uint64_t last = power.words[0] & 1, below = power.words[1];
      if (!decide && (last != 0 ? below <= exponential.error
                                : below != 0 && 0 - below <= exponential.error))
        return kUndecided;
      const std::uint64_t top = power.words[0] >> 1;
      if (last != 0 && below != 0) {
        if (top == ~std::uint64_t{0} >> 1) return n + 1 > kMaxTop ? kInfinite : ValueOf(1, n + 1);
        return ValueOf((std::uint64_t{1} << 63 | top) + 1, n - 63);
      }
      return ValueOf(std::uint64_t{1} << 63 | top, n - 63);
    }
  }
  const Fraction<N> rest = BitsFrom(power, kept);
  const Fraction<N> half = Bit<N>(kept);
  if (!decide && Within(rest, half, exponential.error)) return kUndecided;
  const std::uint64_t top = kept == 0 ? 0 : power.words[0] >> (64 - kept);
  if (half < rest) {
    // Rounding up with every kept bit set carries to 2^(n+1).
    if (top == (std::uint64_t{1} << kept) - 1)
      return n + 1 > kMaxTop ? kInfinite : ValueOf(1, n + 1);
    return ValueOf((std::uint64_t{1} << kept | top) + 1, n - kept);
  }
  return ValueOf(std::uint64_t{1} << kept | top, n - kept);
}

// The power from the base's logarithm; undecided when the rounding test
// cannot decide at this width and `decide` is false.
template <std::size_t N>
Rounded PowerOfLog(const Logarithm<N>& log, float exponent, bool decide) {
  return RoundedOf(ExponentialOfLog(log, exponent), decide);
}

// The whole square root of `value`, if it has one.
std::optional<std::uint64_t> ExactSquareRoot(std::uint64_t value) {
  std::uint64_t root = 0;
  for (std::uint64_t bit = std::uint64_t{1} << 31; bit != 0; bit >>= 1)
    if ((root + bit) * (root + bit) <= value) root += bit;
  if (root * root != value) return std::nullopt;
  return root;
}

// x^y when it is a dyadic rational of at most 66 bits (the only powers that
// can be exactly a midpoint between two extended values, see above), exactly
// rounded; nothing otherwise. For x > 0 and y > 0, both finite.
std::optional<Extended> ExactPower(float x, float y) {
  const Unpacked ux = Unpack(x), uy = Unpack(y);
  std::uint64_t odd = std::uint64_t{1} << 23 | ux.fraction;
  int e = ux.exponent - 23;
  e += std::countr_zero(odd);
  odd >>= std::countr_zero(odd);
  std::uint64_t a = std::uint64_t{1} << 23 | uy.fraction;
  int k = 23 - uy.exponent;  // y = a / 2^k
  k -= std::countr_zero(a);
  a >>= std::countr_zero(a);
  if (k < 0) {
    if (-k > 7 || a << -k > 128) return std::nullopt;  // 3^129 is far beyond 66 bits
    a <<= -k;
    k = 0;
  }
  if (k > 3 && odd != 1) return std::nullopt;  // 3^16 is the least odd 16th power
  if (k > 30) return std::nullopt;
  const int rootOf = 1 << k;
  if (e % rootOf != 0) return std::nullopt;
  std::uint64_t w = odd;
  for (int i = 0; i < k && w != 1; ++i) {
    const std::optional<std::uint64_t> root = ExactSquareRoot(w);
    if (!root) return std::nullopt;
    w = *root;
  }
  const long scale = static_cast<long>(e / rootOf) * static_cast<long>(a);
  WideWord p = 1;
  constexpr WideWord kTooWide = WideWord{1} << 66;
  for (std::uint64_t i = 0; i < a && w != 1; ++i) {
    p *= w;
    if (p >= kTooWide) return std::nullopt;
  }
  // Round p 2^scale to 64 bits, ties to even.
  int shift = 0;
  while (p >> (64 + shift) != 0) ++shift;
  WideWord kept = p >> shift;
  if (shift > 0) {
    const WideWord rest = p & ((WideWord{1} << shift) - 1), half = WideWord{1} << (shift - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) kept += 1;
  }
  const long exponent = scale + shift;
  if (exponent + 128 > 16383 || exponent < -16382) return std::nullopt;
  if (kept >> 64 != 0) return ExtendedOf(std::uint64_t{1} << 63, static_cast<int>(exponent + 1));
  return ExtendedOf(static_cast<std::uint64_t>(kept), static_cast<int>(exponent));
}

template <std::size_t N>
PowerBase BaseWithLog(float base, const Logarithm<N>& log) {
  return {base, log.negative, log.whole, log.fraction};
}

constexpr std::size_t kSteps = 2000;

std::array<PowerBase, kSteps + 1> MakeStepBases() {
  std::array<PowerBase, kSteps + 1> bases{};  // step 0, at rest, has no logarithm
  for (std::size_t i = 1; i <= kSteps; ++i)
    bases[i] = BaseWithLog(StepTime(i), Log2<2>(StepTime(i)));
  return bases;
}

const std::array<PowerBase, kSteps + 1>& StepBases() {
  static const std::array<PowerBase, kSteps + 1> steps = MakeStepBases();
  return steps;
}

// The step whose time i / 10 this base may be, from its bits alone; 0 when
// it is none.
std::size_t StepGuess(float base) {
  const auto bits = std::bit_cast<std::uint32_t>(base);
  const int field = static_cast<int>((bits >> 23) & 0xFF);
  if ((bits >> 31) != 0 || field < 127 - 4 || field > 127 + 7) return 0;  // outside 0.06..256
  const std::uint64_t tenfold = (std::uint64_t{1} << 23 | (bits & 0x7FFFFF)) * 10;
  const int shift = 150 - field;  // base x 10 = tenfold / 2^shift
  const std::uint64_t nearest = (tenfold + (std::uint64_t{1} << (shift - 1))) >> shift;
  return nearest <= kSteps ? static_cast<std::size_t>(nearest) : 0;
}

}  // namespace

const PowerBase& StepBase(std::size_t step) { return StepBases()[step]; }

PowerBase BaseOf(float base) {
  if (!(base > 0) || !std::isfinite(base)) return {base, false, 0, {}};
  const std::size_t step = StepGuess(base);
  if (step != 0) {
    const PowerBase& tabled = StepBases()[step];
    if (std::bit_cast<std::uint32_t>(tabled.base) == std::bit_cast<std::uint32_t>(base))
      return tabled;
  }
  return BaseWithLog(base, Log2<2>(base));
}

namespace {

// Whether the power needs a logarithm: the complement of KnownPower's cases,
// tested first in as few comparisons as they take.
bool NeedsLogarithm(float x, float exponent) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  return x > 0 && x < kInfinity && x != 1 && exponent != 0 && exponent != 1 &&
         exponent > -kInfinity && exponent < kInfinity;
}

// The powers whose value is known without a logarithm; out of line, since
// the engine seldom asks for one.
[[gnu::noinline]] std::optional<Extended> KnownPower(float x, float exponent) {
  if (exponent == 0)
    return 1;  // also for base 0: an exponent-0 model starts at a third of its scale
  if (std::isnan(x) || std::isnan(exponent) || x < 0)
    return Ext(std::numeric_limits<float>::quiet_NaN());
  if (x == 0) return exponent > 0 ? Extended(0) : Infinity();
  if (x == 1) return 1;
  if (exponent == 1) return Ext(x);
  if (std::isinf(x)) return exponent > 0 ? Infinity() : Extended(0);
  if (std::isinf(exponent)) return (x > 1) == (exponent > 0) ? Infinity() : Extended(0);
  return std::nullopt;
}

// Out of line, so that the fast path keeps a small frame.
[[gnu::noinline]] Extended HardPower(float x, float exponent) {
  if (exponent > 0)
    if (const std::optional<Extended> power = ExactPower(x, exponent)) return *power;
  return ExtendedOfRounded(PowerOfLog(Log2<4>(x), exponent, true));
}

Extended PowerOfBase(const PowerBase& base, float exponent) {
  const Logarithm<2> log{base.logNegative, base.logWhole, base.logFraction};
  const Rounded power = PowerOfLog(log, exponent, false);
  if (power.kind != Rounded::Kind::kUndecided) return ExtendedOfRounded(power);
  return HardPower(base.base, exponent);
}

}  // namespace

// Bounds of a power (BoundsOfPower), in one word, with u = 2^-64. Let L =
// whole + (the logarithm's first word) u: |L - |log2 x|| < u + 2^-118 (its
// second word left out, and the logarithm's own error). y = Y 2^-s, Y of 24
// bits and s in [22, 31] for y in [2^-8, 4); Y L is formed exactly and
// shifted right by s, truncating once, so |t| is within y (u + 2^-118) + u <
// 5.01 u. t = n + f, f of 64 bits (for a negative t, 1 minus the fraction,
// exactly), and 2^f = 2^(j/4096) 2^r with j the top 12 bits of f and r <
// 2^-12 the rest. T, the first word of the fast path's entry (within 2060 x
// 2^-128 of 2^(j/4096) - 1), is within 1.001 u. q = r (c1 + r (c2 + r (c3 +
// r c4))) from the coefficients' first words (each within 1.001 u), each
// product truncated once: c4 to c2 come within 2.002 u, so the last
// truncation, c1's error times r and the rest give at most 1.001 u, and the
// terms from c5 r^5 on, left out, are below 0.022 u: q is within 1.03 u of
// 2^r - 1. G = T + q + T q, with T q truncated once, is within 1.001 (1 + q)
// + 1.03 (1 + T) + 1 < 4.1 u of 2^f - 1, and the error in t moves 2^f (< 2)
// by at most 2 x ln 2 x 5.01 u (1 + 2^-60) < 7 u. So the true power lies
// within 2^n (1 + (G +- 11.1) u), and 2^n (1 + (G +- 16) u), rounded
// outwards to 64 significant bits, holds it and therefore its rounding.

namespace {

// The bounds as whole numbers: low 2^exponent <= the power <= high
// 2^exponent, low and high of 64 bits with the top one set.
struct BoundParts {
  bool known = false;
  std::uint64_t low = 0, high = 0;
  long exponent = 0;
};

// t = exponent x log2(base) = n + f, f a 64-bit fraction, within 5.01 units
// of 2^-64 (above): the first step of both bounds.
struct PowerOfTwo {
  long n;
  std::uint64_t f;
};

[[gnu::always_inline]] inline PowerOfTwo OneWordExponent(const PowerBase& base,
                                                          std::uint64_t ySignificand, int shift) {
  const DoubleWord product = WideProduct(base.logFraction.words[0], ySignificand);
  const std::uint64_t whole = ySignificand * base.logWhole + product.high;
  long n = static_cast<long>(whole >> shift);
  std::uint64_t f = product.low >> shift | whole << (64 - shift);
  if (base.logNegative) {
    n = -n;
    if (f != 0) {
      n -= 1;
      f = 0 - f;
    }
  }
  return {n, f};
}

// Only for an exponent in [2^-8, 4), where the bound on t holds.
[[gnu::always_inline]] inline bool BoundsApply(const PowerBase& base, float exponent) {
  return NeedsLogarithm(base.base, exponent) && exponent >= 0x1p-8f && exponent < 4.0f;
}

[[gnu::always_inline]] inline PowerOfTwo OneWordExponent(const PowerBase& base, float exponent) {
  const Unpacked y = Unpack(exponent);
  return OneWordExponent(base, std::uint64_t{1} << 23 | y.fraction, 23 - y.exponent);  // 22 to 31
}

[[gnu::always_inline]] inline BoundParts BoundPartsOf(const PowerBase& base, float exponent) {
  if (!BoundsApply(base, exponent)) return {};
  const auto [n, f] = OneWordExponent(base, exponent);
  const Tables<2>& tables = TablesOf<2>();
  static const WholeTable& wholeTable = WholeTableOf();
  const std::uint64_t table = wholeTable[f >> 52].words[0];
  const std::uint64_t r = f & ((std::uint64_t{1} << 52) - 1);
  std::uint64_t sum = tables.expCoefficient[4].words[0];
  for (std::size_t k = 3; k >= 1; --k)
    sum = tables.expCoefficient[k].words[0] + WideProduct(r, sum).high;
  const std::uint64_t q = WideProduct(r, sum).high;
  const std::uint64_t cross = WideProduct(table, q).high;
  std::uint64_t sumOfTwo = 0, g = 0;
  const bool carriedOnce = __builtin_add_overflow(table, q, &sumOfTwo);
  const bool carried = __builtin_add_overflow(sumOfTwo, cross, &g) || carriedOnce;
  constexpr std::uint64_t kError = 16;
  // A carry past 1, or bounds that would cross a power of two: rare, and
  // left to Power.
  if (carried || g < kError || g > ~std::uint64_t{0} - kError - 1) return {};
  const std::uint64_t top = std::uint64_t{1} << 63;
  return {true, top | (g - kError) >> 1, top | (g + kError + 1) >> 1, n - 63};
}

[[gnu::always_inline]] inline PowerBounds BoundsOf(const PowerBase& base, float exponent) {
  const BoundParts parts = BoundPartsOf(base, exponent);
  if (!parts.known) return {};
  // The bounds' scales come from the same table: a significand and its
  // product with one are exact, and cost no round trip through memory.
  const long index = parts.exponent - kLeastScale;
  if (index >= 0 && index < static_cast<long>(std::tuple_size_v<ScaleTable>)) {
    const Extended scale = ScalesOf()[static_cast<std::size_t>(index)];
    return {true, Extended(parts.low) * scale, Extended(parts.high) * scale};
  }
  return {true, ExtendedOfRounded(ValueOf(parts.low, parts.exponent)),
          ExtendedOfRounded(ValueOf(parts.high, parts.exponent))};
}

}  // namespace

PowerBounds BoundsOfPower(const PowerBase& base, float exponent) {
  return BoundsOf(base, exponent);
}

// The rough power (StoredProductOfRoughPower, StoredQuotientOfPower), for a
// stored product or quotient that needs only which side of a midpoint
// between two singles it lies on: a single keeps 24 bits, so an error of
// 2^-41 leaves all but about one value in 2^15 decided. As a fraction,
// take t = n + f as for the bounds above (f within 5.01 x 2^-64, so 2^f
// within 2^-61 relatively), and 2^f = (1 + T)(1 + E) with T the first word
// of the table's 2^(j/4096) - 1 (within 1.001 x 2^-64) and E = 2^r - 1, r <
// 2^-12. P = c1 r + c2 r^2 + c3 r^3 is formed from the coefficients' and
// r's top 32 bits (r as rho 2^-44, rho < 2^32), each product and shift
// truncating: c1 rho falls short of c1 r by at most c1 2^-44 + r 2^-32 <
// 1.7 x 2^-44; the square and cube terms by less than 2^-54 each; and the
// terms left out, from c4 r^4 on, are below 2^-54.6. So E - P lies in [0,
// 1.71 x 2^-44]. T P is formed from T's top 32 bits and P's top 44 (P <
// 2^-12): short by at most T 2^-44 + P 2^-32 + 2^-64 < 2^-43, and T (E - P)
// < 1.71 x 2^-44 more. g = T + P + T P is then within 5.5 x 2^-44 < 2^-41.4
// of the true 2^f - 1, and 2^n (1 + g) within 2^-41.3 of the true power,
// relatively, and of Power's result (within 2^-64 of it) too. 1 + g is
// taken to 64 bits from 2^63 (dropping g's last bit, 2^-64); the product
// with the factor's significand keeps its top 64 bits (2^-63). A quotient
// whole / (factor x power) is the rough power of base^-exponent times
// whole / factor, taken once to 64 bits (its floor, 2^-62), whose product
// keeps its top 64 bits in turn. Each extended rounding of the stage adds
// 2^-64. The result, 64 bits or 63 with the top
// one set, is therefore within q 2^-41.2 < 2^23 units of its last place of
// the exact extended result: SingleNear's reach of 2^24 units holds it, and
// where no midpoint lies within that reach the extended result's single is
// the one q rounds to. Below a power of two the singles are twice as dense,
// but the midpoint nearest it lies 2^37 units below, far beyond the reach.

RoughExponent RoughExponentOf(float exponent) {
  if (!(exponent >= 0x1p-8f) || !(exponent < 4.0f)) return {exponent, false, 0, 0};
  const Unpacked y = Unpack(exponent);
  return {exponent, true, std::uint64_t{1} << 23 | y.fraction, 23 - y.exponent};
}

namespace {

// The first words of the fast path's table, which is all the rough power
// reads: half the memory to pass through.
using FirstWords = std::array<std::uint64_t, 4096>;

const FirstWords& FirstWordsOf() {
  static const FirstWords words = [] {
    FirstWords first{};
    const WholeTable& whole = WholeTableOf();
    for (std::size_t j = 0; j < first.size(); ++j) first[j] = whole[j].words[0];
    return first;
  }();
  return words;
}

// The three coefficients' top 32 bits.
struct RoughCoefficients {
  std::uint64_t c1, c2, c3;
};

const RoughCoefficients& RoughCoefficientsOf() {
  static const RoughCoefficients coefficients = [] {
    const Tables<2>& tables = TablesOf<2>();
    return RoughCoefficients{tables.expCoefficient[1].words[0] >> 32,
                             tables.expCoefficient[2].words[0] >> 32,
                             tables.expCoefficient[3].words[0] >> 32};
  }();
  return coefficients;
}

}  // namespace

namespace {

// The rough power 2^n (1 + g 2^-64) (see above); false where it is not
// made here.
struct RoughPower {
  long n;
  std::uint64_t g;
};

// With `reciprocal`, of base^-exponent: t = n + f negated is -n - 1 + (1 -
// f), exactly, and 2^(1 - f) is as near as 2^f.
[[gnu::always_inline]] inline bool RoughPowerOf(const PowerBase& base,
                                                const RoughExponent& exponent,
                                                RoughPower& power, bool reciprocal = false) {
  if (!exponent.applies || !NeedsLogarithm(base.base, exponent.exponent)) return false;
  auto [n, f] = OneWordExponent(base, exponent.significand, exponent.shift);
  if (reciprocal) {
    n = f == 0 ? -n : -n - 1;
    f = 0 - f;
  }
  static const FirstWords& firstWords = FirstWordsOf();
  static const RoughCoefficients& coefficients = RoughCoefficientsOf();
  const std::uint64_t table = firstWords[f >> 52];
  const std::uint64_t r = f & ((std::uint64_t{1} << 52) - 1);
  // 2^r - 1 to three terms, on 32-bit pieces.
  const std::uint64_t rho = r >> 20;
  const auto [c1, c2, c3] = coefficients;
  const std::uint64_t square = rho * rho >> 32, cube = square * rho >> 32;
  const std::uint64_t p = (c1 * rho >> 12) + (square * c2 >> 24) + (cube * c3 >> 36);
  const std::uint64_t cross = (table >> 32) * (p >> 20) >> 12;
  std::uint64_t sumOfTwo = 0;
  const bool carriedOnce = __builtin_add_overflow(table, p, &sumOfTwo);
  if (__builtin_add_overflow(sumOfTwo, cross, &power.g) || carriedOnce) return false;
  power.n = n;
  return true;
}

// The single nearest to every value within `reach` units of q x 2^exponent
// (q of 63 or 64 bits), where one single is; false where a midpoint between
// two singles may lie within reach, or the single would not be normal.
[[gnu::always_inline]] inline bool SingleNear(std::uint64_t q, std::uint64_t reach, long exponent,
                                              bool negative, float& single) {
  const int shift = 40 - std::countl_zero(q);  // the bits below the kept 24: 39 or 40
  const std::uint64_t tail = q & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  auto kept = static_cast<std::uint32_t>(q >> shift);
  long scale = exponent + shift;
  if (tail > half + reach) {
    if (++kept == std::uint32_t{1} << 24) {
      kept >>= 1;
      ++scale;
    }
  } else if (tail + reach >= half) {
    return false;
  }
  const long field = scale + 150;  // kept 2^scale with kept in [2^23, 2^24)
  if (field < 1 || field > 254) return false;
  single = std::bit_cast<float>((negative ? std::uint32_t{1} << 31 : 0) |
                                static_cast<std::uint32_t>(field) << 23 | (kept & 0x7FFFFF));
  return true;
}

// Every error of the rough way, in units of the result's last place.
constexpr std::uint64_t kRoughReach = std::uint64_t{1} << 24;

// The top 64 bits of a product of two 64-bit significands, and the power of
// two of their last place.
struct TopWord {
  std::uint64_t top;
  int unit;
};

[[gnu::always_inline]] inline TopWord TopOfProduct(std::uint64_t a, std::uint64_t b) {
  const DoubleWord product = WideProduct(a, b);
  if ((product.high >> 63) != 0) return {product.high, 64};
  return {product.high << 1 | product.low >> 63, 63};
}

}  // namespace

bool StoredProductOfRoughPower(const WholeParts& factor, const PowerBase& base,
                           const RoughExponent& exponent, float& single) {
  RoughPower power;
  if (!RoughPowerOf(base, exponent, power)) return false;
  // 1 + g as 64 bits from 2^63.
  const TopWord product = TopOfProduct(factor.significand, std::uint64_t{1} << 63 | power.g >> 1);
  return SingleNear(product.top, kRoughReach, factor.exponent + (power.n - 63) + product.unit,
                    factor.negative, single);
}

WholeParts QuotientOfWhole(std::uint64_t whole, const WholeParts& factor) {
  // whole 2^63 / F, the whole shifted to the top of its word and the
  // dividend's high word below the divisor, as DivideNormalized needs; a
  // quotient of 63 bits is shifted up one.
  const int shift = std::countl_zero(whole);
  const std::uint64_t top = whole << shift;
  std::uint64_t q = DivideNormalized(top >> 1, top << 63, factor.significand).quotient;
  int exponent = -shift - 63 - factor.exponent;
  if ((q >> 63) == 0) {
    q <<= 1;
    --exponent;
  }
  return {q, exponent, factor.negative};
}

bool StoredQuotientOfPower(const WholeParts& quotient, const PowerBase& base,
                           const RoughExponent& exponent, float& single) {
  RoughPower power;
  if (!RoughPowerOf(base, exponent, power, true)) return false;
  const TopWord product = TopOfProduct(quotient.significand, std::uint64_t{1} << 63 | power.g >> 1);
  return SingleNear(product.top, kRoughReach,
                    quotient.exponent + (power.n - 63) + product.unit, quotient.negative, single);
}

float StoredProductOfPower(Extended factor, const PowerBase& base, float exponent) {
  const PowerBounds bounds = BoundsOf(base, exponent);
  if (bounds.known) {
    const float low = Store(factor * bounds.low), high = Store(factor * bounds.high);
    if (std::bit_cast<std::uint32_t>(low) == std::bit_cast<std::uint32_t>(high)) return low;
  }
  return Store(factor * Power(base, exponent));
}

namespace {

// (1 + a)(1 + b) = 2^carry (1 + fraction): the product a b truncated once
// and, at 2 or more, the whole halved, truncating once more.
struct Scaled {
  int carry;
  Fraction<2> fraction;
};

Scaled TimesOnePlus(const Fraction<2>& a, const Fraction<2>& b) {
  Fraction<2> sum = a * b;
  const std::uint64_t whole = (AddInto(sum, a) ? 1 : 0) + (AddInto(sum, b) ? 1 : 0);
  if (whole == 0) return {0, sum};
  // 1 + whole + sum lies in [2, 4); its half is 1 + (whole - 1 + sum) / 2.
  Fraction<2> half;
  half.words[1] = sum.words[1] >> 1 | sum.words[0] << 63;
  half.words[0] = sum.words[0] >> 1 | (whole - 1) << 63;
  return {1, half};
}

// The longest run of products, and the greatest error a series goes on
// from, before it starts again: its error stays below 2^54 units, where the
// rounding test still decides nearly always and the bound's second-order
// terms stay below a unit.
constexpr int kMostSteps = 1024;
constexpr std::uint64_t kMostRelative = std::uint64_t{1} << 52;

// The exponent s, `units` places of the exponent `bits`'s binade (normal, and
// s normal too); 0 when it is not a normal single.
float StepOf(std::uint32_t bits, std::uint32_t units) {
  const int field = static_cast<int>(bits >> 23);
  const int top = 31 - std::countl_zero(units);
  const int stepField = field - 23 + top;
  if (field == 0 || stepField < 1) return 0;
  return std::bit_cast<float>(static_cast<std::uint32_t>(stepField) << 23 |
                              ((units << (23 - top)) & 0x7FFFFF));
}

// The series at its exponent `bits`, from the fast path; false when that
// gives no finite power other than 0.
bool StartSeries(PowerSeries& series, const Logarithm<2>& log, float exponent) {
  const Exponential<2> start = ExponentialOfLog(log, exponent);
  series.started = start.kind == Rounded::Kind::kValue;
  series.lastExponent = std::bit_cast<std::uint32_t>(exponent);
  series.stepUnits = 0;
  series.steps = 0;
  series.n = start.n;
  series.value = start.power;
  series.relative = start.error + 1;
  return series.started;
}

// x^s for the series, s from the last exponent to `bits`; false when it is
// not a finite power other than 0, or s not a normal single.
bool TakeStep(PowerSeries& series, const Logarithm<2>& log, std::uint32_t bits) {
  const std::uint32_t units = bits - series.lastExponent;
  const float step = StepOf(bits, units);
  if (step == 0) return false;
  const Exponential<2> ratio = ExponentialOfLog(log, step);
  if (ratio.kind != Rounded::Kind::kValue) return false;
  series.stepUnits = units;
  series.ratioN = ratio.n;
  series.ratio = ratio.power;
  series.ratioRelative = ratio.error + 1;
  return true;
}

}  // namespace

Extended NextPower(PowerSeries& series, float exponent) {
  const PowerBase& base = series.base;
  if (!NeedsLogarithm(base.base, exponent) || !(exponent > 0)) {
    series.started = false;
    return Power(base, exponent);
  }
  const Logarithm<2> log{base.logNegative, base.logWhole, base.logFraction};
  const auto bits = std::bit_cast<std::uint32_t>(exponent);
  const bool onwards = series.started && bits > series.lastExponent &&
                       (bits >> 23) == (series.lastExponent >> 23) && series.steps < kMostSteps &&
                       series.relative < kMostRelative && series.ratioRelative < kMostRelative;
  const bool continues = onwards && (series.stepUnits == bits - series.lastExponent ||
                                     (series.stepUnits == 0 && TakeStep(series, log, bits)));
  if (continues) {
    const Scaled product = TimesOnePlus(series.value, series.ratio);
    series.n += series.ratioN + product.carry;
    series.value = product.fraction;
    series.relative += series.ratioRelative + 3;
    series.lastExponent = bits;
    ++series.steps;
  } else if (!StartSeries(series, log, exponent)) {
    return Power(base, exponent);
  }
  // Well inside the normal range only; the edges go the ordinary way.
  if (series.n > kLeastUlp + 128 && series.n < kMaxTop - 1) {
    const Rounded power = RoundedOf(
        Exponential<2>{Rounded::Kind::kValue, series.n, series.value, 2 * series.relative + 1},
        false);
    if (power.kind != Rounded::Kind::kUndecided) return ExtendedOfRounded(power);
  }
  return HardPower(base.base, exponent);
}

Extended Power(const PowerBase& base, float exponent) {
  if (NeedsLogarithm(base.base, exponent)) return PowerOfBase(base, exponent);
  return *KnownPower(base.base, exponent);
}

Extended Power(float base, float exponent) {
  if (NeedsLogarithm(base, exponent)) return PowerOfBase(BaseOf(base), exponent);
  return *KnownPower(base, exponent);
}

}  // namespace sprintova::engine
