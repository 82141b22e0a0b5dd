// The whole-number quotients against MPFR: the exact rational rounded to
// nearest at 64 bits, then to a single, which is what the extended
// evaluation stores. On quotients built to lie on and beside the midpoints
// between two singles, and on random ones.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <random>

#include "engine/rounded_twice.hpp"

namespace sprintova::engine {
namespace {

float MpfrRoundedTwice(std::uint64_t n, int nExponent, std::uint64_t d) {
  mpfr_t a, b, q;
  mpfr_inits2(128, a, b, static_cast<mpfr_ptr>(nullptr));
  mpfr_init2(q, 64);
  mpfr_set_uj_2exp(a, n, nExponent, MPFR_RNDN);
  mpfr_set_uj(b, d, MPFR_RNDN);
  mpfr_div(q, a, b, MPFR_RNDN);
  const float single = mpfr_get_flt(q, MPFR_RNDN);
  mpfr_clears(a, b, q, static_cast<mpfr_ptr>(nullptr));
  return single;
}

TEST(WholeQuotients, AreMpfrsRoundedTwice) {
  std::mt19937_64 random(2027);
  int decided = 0, cases = 0;
  for (int i = 0; i < 400000; ++i) {
    const std::uint64_t d = 1 + random() % (std::uint64_t{1} << (1 + random() % 39));
    std::uint64_t n = 0;
    if (i % 2 == 0) {
      n = random() >> (random() % 60);
    } else {  // on or beside a midpoint: n / d = midpoint 2^s + offset / d
      const std::uint64_t midpoint = (std::uint64_t{1} << 24 | (random() & 0xFFFFFF)) | 1;
      const int room = 63 - (64 - std::countl_zero(d)) - 25;
      if (room < 0) continue;
      const auto offset = static_cast<std::int64_t>(random() % 7) - 3;
      n = ((midpoint * d) << (random() % (room + 1))) + static_cast<std::uint64_t>(offset);
    }
    if (n == 0) continue;
    ++cases;
    const int nExponent = static_cast<int>(random() % 80) - 40;
    WholeParts parts;
    if (!QuotientRoundedTwice(n, nExponent, d, 0, false, parts)) continue;
    ++decided;
    const float got = SingleOf(parts);
    const float want = MpfrRoundedTwice(n, nExponent, d);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want))
        << n << " 2^" << nExponent << " / " << d;
  }
  // Random ones are mostly decided; those beside a midpoint are not meant to be.
  EXPECT_GT(decided, cases / 2);
}

}  // namespace
}  // namespace sprintova::engine
