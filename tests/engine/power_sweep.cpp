// The full run of Power against MPFR, a tool run by hand (it takes many
// minutes on 8 threads): every single in [1, 3) raised to each of the fit's
// trial exponents, then random pairs from the engine's own arguments, then
// random bases along whole grids. It prints how many powers differ from
// MPFR's correctly rounded one (there must be none) and how many of them
// powl gets wrong.
//
//   power_sweep [threads] [random pairs] [grid] [random series bases]
//
// grid: 0 leaves it out, 1 takes the dialogue's 400 trial exponents, 2 the
// slips' model checks' 600 as well. A fit takes each point's powers as a
// series (NextPower), a fresh one for each search, over its grid in order:
// along the grid, and for each random series base (its time drawn as the
// random pairs' are, over both grids), the series is checked the same way,
// beside Power. The random pairs' exponents are those of both grids. The
// run's stored distances come from BoundsOfPower where it settles them: the
// bounds must hold the correctly rounded power wherever they are known,
// checked on every pair, and on every step time to every exponent of both
// grids (the fitted exponent is one of them), where the stored distances
// themselves are compared, at random scales, with those from Power.
//
// Asking MPFR for each of 5 x 10^9 powers would take days, so a grid is
// checked against a bound: its exponents are an exact arithmetic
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
#include "engine/run_model.hpp"
#include "engine/run_records.hpp"
#include "engine/run_stages.hpp"
#include "extended_bits.hpp"
#include "mpfr_power.hpp"
#include "power_pairs.hpp"
#include "slips/rows/pair_checks.hpp"

namespace {

using namespace sprintova::engine;

constexpr mpfr_prec_t kWide = 192;

struct Counts {
  std::uint64_t pairs = 0, wrong = 0, close = 0, powlWrong = 0, seriesWrong = 0;
  std::uint64_t boundsWrong = 0, boundsUnknown = 0, distances = 0, distancesWrong = 0;
  void Add(const Counts& c) {
    distances += c.distances;
    distancesWrong += c.distancesWrong;
    pairs += c.pairs;
    seriesWrong += c.seriesWrong;
    boundsWrong += c.boundsWrong;
    boundsUnknown += c.boundsUnknown;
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

// Whether BoundsOfPower holds `want`, the correctly rounded power, where it
// knows bounds; the run's stored distances rely on it.
void CheckBounds(const PowerBase& base, float exponent, long double want, Counts& counts) {
  const PowerBounds bounds = BoundsOfPower(base, exponent);
  if (!bounds.known) {
    ++counts.boundsUnknown;
    return;
  }
  const long double low = AsLongDouble(bounds.low), high = AsLongDouble(bounds.high);
  if (!(low <= want && want <= high)) {
    ++counts.boundsWrong;
    const std::lock_guard<std::mutex> lock(printing);
    std::printf("bounds miss: %a ^ %a: %La to %La, MPFR %La\n", static_cast<double>(base.base),
                static_cast<double>(exponent), low, high, want);
  }
}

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
    CheckBounds(powerBase, exponents[k], want, counts);
    if (powl(static_cast<long double>(base), static_cast<long double>(exponents[k])) != want)
      ++counts.powlWrong;
  }
  mpfr_clears(b, e, v, ratio, rounded, gap, static_cast<mpfr_ptr>(nullptr));
  return counts;
}

// A search's grid: its exponents in its order, and their step.
struct Grid {
  std::vector<float> exponents;
  float step = 0;
};

Grid GridOf(const TrialGrid& grid) {
  Grid g{GridExponents(grid.first, grid.limit, grid.step), 0};
  g.step = g.exponents[1] - g.exponents[0];  // exact: both lie in [1, 2)
  return g;
}

// Whether each exponent is exactly e_0 + k s, which the bound needs.
bool IsProgression(const Grid& grid) {
  const std::vector<float>& exponents = grid.exponents;
  for (std::size_t k = 0; k < exponents.size(); ++k) {
    mpfr_t want, got;
    mpfr_inits2(128, want, got, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_flt(want, grid.step, MPFR_RNDN);
    mpfr_mul_ui(want, want, k, MPFR_RNDN);
    mpfr_add_d(want, want, static_cast<double>(exponents[0]), MPFR_RNDN);
    mpfr_set_flt(got, exponents[k], MPFR_RNDN);
    const bool same = mpfr_cmp(want, got) == 0;
    mpfr_clears(want, got, static_cast<mpfr_ptr>(nullptr));
    if (!same) {
      std::printf("exponent %zu of the grid from %a is not e_0 + k s\n", k + 1,
                  static_cast<double>(exponents[0]));
      return false;
    }
  }
  return true;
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
    CheckBounds(BaseOf(base), exponent, want, counts);
    if (powl(static_cast<long double>(base), static_cast<long double>(exponent)) != want)
      ++counts.powlWrong;
  }
  return counts;
}

// Random bases, as the random pairs draw them, each along every grid.
Counts SweepSeries(std::uint64_t seed, std::uint64_t bases, const std::vector<Grid>& grids,
                   const std::vector<float>& exponents) {
  Counts counts;
  PowerPairs source{std::mt19937_64(seed), exponents};
  for (std::uint64_t i = 0; i < bases; ++i) {
    const float base = source.NextBase();
    for (const Grid& grid : grids) counts.Add(SweepBase(base, grid.exponents, grid.step));
  }
  return counts;
}

// Every step time of the run to every exponent of the grids: the powers
// whose bounds give the run's stored distances, and those distances, at
// random scales, against the rounding of the product with Power's result.
Counts SweepSteps(unsigned t, unsigned threads, const std::vector<float>& exponents) {
  Counts counts;
  std::mt19937_64 random(3000 + t);
  for (std::size_t step = 1 + t; step <= kLastStep; step += threads) {
    const PowerBase base = StepBase(step);
    const Extended ramp = RampFactor(RunModel{}, base.base);
    for (float exponent : exponents) {
      const long double want = MpfrPower(base.base, exponent);
      ++counts.pairs;
      const Extended power = Power(base, exponent);
      if (AsLongDouble(power) != want) {
        ++counts.wrong;
        Report("differs", base.base, exponent, AsLongDouble(power), want);
      }
      CheckBounds(base, exponent, want, counts);
      for (int i = 0; i < 32; ++i) {
        // Any single from 1 to 128, where the fits' scales lie.
        const float scale = std::bit_cast<float>(std::bit_cast<std::uint32_t>(1.0f) +
                                                 static_cast<std::uint32_t>(random() % (7u << 23)));
        const Extended factor = ramp * Ext(scale);
        ++counts.distances;
        if (std::bit_cast<std::uint32_t>(StoredProductOfPower(factor, base, exponent)) !=
            std::bit_cast<std::uint32_t>(Store(factor * power))) {
          ++counts.distancesWrong;
          const std::lock_guard<std::mutex> lock(printing);
          std::printf("distance differs: step %zu, exponent %a, scale %a\n", step,
                      static_cast<double>(exponent), static_cast<double>(scale));
        }
      }
    }
  }
  return counts;
}

// Runs `work(t)` on each of `threads` threads and adds up what they count.
template <typename Work>
Counts OnThreads(unsigned threads, Work work) {
  Counts total;
  std::mutex adding;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      const Counts mine = work(t);
      const std::lock_guard<std::mutex> lock(adding);
      total.Add(mine);
    });
  }
  for (std::thread& w : workers) w.join();
  return total;
}

// Thread t's share of `total`.
std::uint64_t ShareOf(std::uint64_t total, unsigned threads, unsigned t) {
  return total / threads + (t < total % threads ? 1 : 0);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Percent(std::uint64_t part, std::uint64_t whole) {
  return 100.0 * static_cast<double>(part) / static_cast<double>(whole == 0 ? 1 : whole);
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 8;
  const std::uint64_t randomPairs = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100000000;
  const int gridsSwept = argc > 3 ? std::atoi(argv[3]) : 1;
  const std::uint64_t seriesBases = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 100000;
  const std::vector<Grid> grids = {GridOf(kDialogueGrid), GridOf(sprintova::slips::kModelGrid)};
  for (const Grid& grid : grids)
    if (grid.step != std::ldexp(8389.0f, -23) || !IsProgression(grid)) return 2;
  const std::vector<Grid> swept(grids.begin(), grids.begin() + std::clamp(gridsSwept, 0, 2));
  std::vector<float> everyExponent;
  for (const Grid& grid : grids)
    everyExponent.insert(everyExponent.end(), grid.exponents.begin(), grid.exponents.end());

  // Every single in [1, 3): 2^23 in [1, 2) and 2^22 in [2, 3).
  const std::uint32_t first = std::bit_cast<std::uint32_t>(1.0f);
  const std::uint32_t last = std::bit_cast<std::uint32_t>(3.0f);
  constexpr std::uint32_t kChunk = 4096;
  std::atomic<std::uint32_t> next{first};
  std::atomic<std::uint64_t> bases{0};
  const auto startGrid = std::chrono::steady_clock::now();
  const Counts grid = OnThreads(swept.empty() ? 0 : threads, [&](unsigned) {
    Counts mine;
    for (;;) {
      const std::uint32_t from = next.fetch_add(kChunk);
      if (from >= last) break;
      const std::uint32_t to = std::min(from + kChunk, last);
      for (std::uint32_t bits = from; bits < to; ++bits)
        for (const Grid& g : swept)
          mine.Add(SweepBase(std::bit_cast<float>(bits), g.exponents, g.step));
      const std::uint64_t done = bases.fetch_add(to - from) + (to - from);
      if (done % (kChunk * 256) == 0) {
        const std::lock_guard<std::mutex> lock(printing);
        std::fprintf(stderr, "grid: %" PRIu64 " of %u bases, %.0f s\n", done, last - first,
                     SecondsSince(startGrid));
      }
    }
    return mine;
  });
  if (!swept.empty())
    std::printf("grid of %zu exponents: %" PRIu64 " pairs, %" PRIu64 " differ from MPFR, %" PRIu64
                " from the series, bounds miss %" PRIu64 ", %" PRIu64
                " decided by mpfr_pow, powl wrong on %" PRIu64 " (%.2f%%), %.0f s\n",
                swept.size() == 1 ? grids[0].exponents.size() : everyExponent.size(), grid.pairs,
                grid.wrong, grid.seriesWrong, grid.boundsWrong, grid.close, grid.powlWrong,
                Percent(grid.powlWrong, grid.pairs), SecondsSince(startGrid));
  std::fflush(stdout);

  const auto startSteps = std::chrono::steady_clock::now();
  const Counts steps =
      OnThreads(threads, [&](unsigned t) { return SweepSteps(t, threads, everyExponent); });
  std::printf("steps: %" PRIu64 " pairs, %" PRIu64 " differ from MPFR, bounds miss %" PRIu64
              ", unknown for %" PRIu64 "; %" PRIu64 " stored distances, %" PRIu64
              " differ, %.0f s\n",
              steps.pairs, steps.wrong, steps.boundsWrong, steps.boundsUnknown, steps.distances,
              steps.distancesWrong, SecondsSince(startSteps));
  std::fflush(stdout);

  const auto startRandom = std::chrono::steady_clock::now();
  const Counts random = OnThreads(threads, [&](unsigned t) {
    return SweepRandom(1000 + t, ShareOf(randomPairs, threads, t), everyExponent);
  });
  std::printf("random: %" PRIu64 " pairs, %" PRIu64 " differ from MPFR, bounds miss %" PRIu64
              ", unknown for %" PRIu64 ", powl wrong on %" PRIu64 " (%.2f%%), %.0f s\n",
              random.pairs, random.wrong, random.boundsWrong, random.boundsUnknown,
              random.powlWrong, Percent(random.powlWrong, random.pairs), SecondsSince(startRandom));
  std::fflush(stdout);

  const auto startSeries = std::chrono::steady_clock::now();
  const Counts series = OnThreads(threads, [&](unsigned t) {
    return SweepSeries(2000 + t, ShareOf(seriesBases, threads, t), grids, everyExponent);
  });
  std::printf("random series: %" PRIu64 " bases along both grids, %" PRIu64 " pairs, %" PRIu64
              " differ from MPFR, %" PRIu64 " from the series, bounds miss %" PRIu64 ", %" PRIu64
              " decided by mpfr_pow, powl wrong on %" PRIu64 " (%.2f%%), %.0f s\n",
              seriesBases, series.pairs, series.wrong, series.seriesWrong, series.boundsWrong,
              series.close, series.powlWrong, Percent(series.powlWrong, series.pairs),
              SecondsSince(startSeries));
  const std::uint64_t failures = grid.wrong + grid.seriesWrong + grid.boundsWrong + steps.wrong +
                                 steps.boundsWrong + steps.distancesWrong + random.wrong +
                                 random.boundsWrong + series.wrong + series.seriesWrong +
                                 series.boundsWrong;
  return failures == 0 ? 0 : 1;
}
