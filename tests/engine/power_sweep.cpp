// The full run of Power against MPFR, a tool run by hand (it takes many
// minutes on 8 threads): every single in [1, 3) raised to each of the 400
// trial exponents, then random pairs from the engine's own arguments. It
// prints how many powers differ from MPFR's correctly rounded one (there must
// be none) and how many of them powl gets wrong.
//
//   power_sweep [threads] [random pairs] [grid: 0 to leave it out]
//
// Along the grid the fit's series (NextPower) is checked too, on the same
// bases and exponents in the fit's order.
//
// Asking MPFR for each of 5 x 10^9 powers would take days, so the grid is
// checked against a bound: the trial exponents are an exact arithmetic
// progression e_k = e_0 + k s (s = 8389 x 2^-23, checked below), so
// x^e_k = x^e_0 (x^s)^k. With x^e_0 and x^s from mpfr_pow at 192 bits and k
// products at 192 bits, v_k is within (2k + 2) 2^-192 < 2^-181 of x^e_k,
// relatively. When v_k lies farther than that from every midpoint between
// two extended values, its rounding is the true power's, and comparing it
// with Power's result decides; otherwise mpfr_pow at 64 bits decides, as it
// does for every random pair.

#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/exponent_fit.hpp"
#include "engine/power.hpp"
#include "engine/run_stages.hpp"
#include "extended_bits.hpp"
#include "mpfr_power.hpp"
#include "power_pairs.hpp"

namespace {

using namespace sprintova::engine;

constexpr mpfr_prec_t kWide = 192;

struct Counts {
  std::uint64_t pairs = 0, wrong = 0, close = 0, powlWrong = 0, seriesWrong = 0;
  void Add(const Counts& c) {
    pairs += c.pairs;
    seriesWrong += c.seriesWrong;
    wrong += c.wrong;
    close += c.close;
    powlWrong += c.powlWrong;
  }
};

std::mutex printing;

void Report(const char* what, float base, float exponent, long double got, long double want) {
  const std::lock_guard<std::mutex> lock(printing);
  std::printf("%s: %a ^ %a: Power %La, MPFR %La\n", what, static_cast<double>(base),
              static_cast<double>(exponent), got, want);
}

// Whether the wide value v (> 0) is farther than 2^-180 v from every
// midpoint of the extended values, and if so, whether it rounds to `got`.
struct Verdict {
  bool decided, agrees;
};

Verdict Check(mpfr_t v, long double got, mpfr_t rounded, mpfr_t gap) {
  mpfr_set(rounded, v, MPFR_RNDN);  // rounded has 64 bits
  const bool agrees = mpfr_get_ld(rounded, MPFR_RNDN) == got;
  // gap = |v - rounded| in units of rounded's last place; the midpoint is
  // at 1/2 (at 1/4 below a power of two, where the place below is halved).
  mpfr_sub(gap, v, rounded, MPFR_RNDN);  // exact at 256 bits
  const bool below = mpfr_sgn(gap) < 0;
  mpfr_abs(gap, gap, MPFR_RNDN);
  mpfr_mul_2si(gap, gap, 64 - mpfr_get_exp(rounded), MPFR_RNDN);
  double midpoint = 0.5;
  if (below && mpfr_cmp_ui_2exp(rounded, 1, mpfr_get_exp(rounded) - 1) == 0) midpoint = 0.25;
  // v is within 2^-181 v of the truth, which is under 2^-115 places.
  const bool decided = mpfr_cmp_d(gap, midpoint - 0x1p-110) < 0;
  return {decided, agrees};
}

Counts SweepBase(float base, const std::vector<float>& exponents, float step) {
  Counts counts;
  mpfr_t b, e, v, ratio, rounded, gap;
  mpfr_inits2(kWide, b, e, v, ratio, static_cast<mpfr_ptr>(nullptr));
  mpfr_init2(rounded, 64);
  mpfr_init2(gap, 256);
  mpfr_set_flt(b, base, MPFR_RNDN);
  mpfr_set_flt(e, exponents[0], MPFR_RNDN);
  mpfr_pow(v, b, e, MPFR_RNDN);
  mpfr_set_flt(e, step, MPFR_RNDN);
  mpfr_pow(ratio, b, e, MPFR_RNDN);
  const PowerBase powerBase = BaseOf(base);
  PowerSeries series{.base = powerBase};
  for (std::size_t k = 0; k < exponents.size(); ++k) {
    if (k > 0) mpfr_mul(v, v, ratio, MPFR_RNDN);
    const long double got = AsLongDouble(Power(powerBase, exponents[k]));
    const long double fromSeries = AsLongDouble(NextPower(series, exponents[k]));
    ++counts.pairs;
    const Verdict verdict = Check(v, got, rounded, gap);
    bool agrees = verdict.agrees;
    long double want = mpfr_get_ld(rounded, MPFR_RNDN);
    if (!verdict.decided) {
      ++counts.close;
      want = MpfrPower(base, exponents[k]);
      agrees = want == got;
    }
    if (!agrees) {
      ++counts.wrong;
      Report("differs", base, exponents[k], got, want);
    }
    if (fromSeries != want) {
      ++counts.seriesWrong;
      Report("series differs", base, exponents[k], fromSeries, want);
    }
    if (powl(static_cast<long double>(base), static_cast<long double>(exponents[k])) != want)
      ++counts.powlWrong;
  }
  mpfr_clears(b, e, v, ratio, rounded, gap, static_cast<mpfr_ptr>(nullptr));
  return counts;
}

Counts SweepRandom(std::uint64_t seed, std::uint64_t pairs, const std::vector<float>& exponents) {
  Counts counts;
  PowerPairs source{std::mt19937_64(seed), exponents};
  for (std::uint64_t i = 0; i < pairs; ++i) {
    const auto [base, exponent] = source.Next();
    const long double got = AsLongDouble(Power(base, exponent));
    const long double want = MpfrPower(base, exponent);
    ++counts.pairs;
    if (got != want) {
      ++counts.wrong;
      Report("differs", base, exponent, got, want);
    }
    if (powl(static_cast<long double>(base), static_cast<long double>(exponent)) != want)
      ++counts.powlWrong;
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 8;
  const std::uint64_t randomPairs = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100000000;
  const bool withGrid = argc > 3 ? std::atoi(argv[3]) != 0 : true;
  const std::vector<float> exponents = TrialExponents();
  const float step = std::ldexp(8389.0f, -23);
  for (std::size_t k = 0; k < exponents.size(); ++k) {
    // Each trial exponent is exactly e_0 + k s.
    mpfr_t want, got;
    mpfr_inits2(128, want, got, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_flt(want, step, MPFR_RNDN);
    mpfr_mul_ui(want, want, k, MPFR_RNDN);
    mpfr_add_d(want, want, static_cast<double>(exponents[0]), MPFR_RNDN);
    mpfr_set_flt(got, exponents[k], MPFR_RNDN);
    if (mpfr_cmp(want, got) != 0) {
      std::printf("trial %zu is not e_0 + k s\n", k + 1);
      return 2;
    }
    mpfr_clears(want, got, static_cast<mpfr_ptr>(nullptr));
  }

  // Every single in [1, 3): 2^23 in [1, 2) and 2^22 in [2, 3).
  const std::uint32_t first = std::bit_cast<std::uint32_t>(1.0f);
  const std::uint32_t last = std::bit_cast<std::uint32_t>(3.0f);
  constexpr std::uint32_t kChunk = 4096;
  std::atomic<std::uint32_t> next{first};
  std::atomic<std::uint64_t> bases{0};
  Counts grid;
  std::mutex adding;
  const auto startGrid = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads && withGrid; ++t) {
    workers.emplace_back([&] {
      Counts mine;
      for (;;) {
        const std::uint32_t from = next.fetch_add(kChunk);
        if (from >= last) break;
        const std::uint32_t to = std::min(from + kChunk, last);
        for (std::uint32_t bits = from; bits < to; ++bits)
          mine.Add(SweepBase(std::bit_cast<float>(bits), exponents, step));
        const std::uint64_t done = bases.fetch_add(to - from) + (to - from);
        if (done % (kChunk * 256) == 0) {
          const std::lock_guard<std::mutex> lock(printing);
          const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                               startGrid).count();
          std::fprintf(stderr, "grid: %" PRIu64 " of %u bases, %.0f s\n", done, last - first,
                       seconds);
        }
      }
      const std::lock_guard<std::mutex> lock(adding);
      grid.Add(mine);
    });
  }
  for (std::thread& w : workers) w.join();
  workers.clear();
  const double gridSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - startGrid).count();
  if (withGrid)
    std::printf("grid: %" PRIu64 " pairs, %" PRIu64 " differ from MPFR, %" PRIu64
                " from the series, %" PRIu64 " decided by mpfr_pow, powl wrong on %" PRIu64
                " (%.2f%%), %.0f s\n",
                grid.pairs, grid.wrong, grid.seriesWrong, grid.close, grid.powlWrong,
                100.0 * static_cast<double>(grid.powlWrong) / static_cast<double>(grid.pairs),
                gridSeconds);
  std::fflush(stdout);

  Counts random;
  const auto startRandom = std::chrono::steady_clock::now();
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      const Counts mine = SweepRandom(1000 + t, randomPairs / threads, exponents);
      const std::lock_guard<std::mutex> lock(adding);
      random.Add(mine);
    });
  }
  for (std::thread& w : workers) w.join();
  const double randomSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - startRandom).count();
  std::printf("random: %" PRIu64 " pairs, %" PRIu64 " differ from MPFR, powl wrong on %" PRIu64
              " (%.2f%%), %.0f s\n",
              random.pairs, random.wrong, random.powlWrong,
              100.0 * static_cast<double>(random.powlWrong) / static_cast<double>(random.pairs),
              randomSeconds);
  return grid.wrong + grid.seriesWrong + random.wrong == 0 ? 0 : 1;
}
