// The power evaluations that one calculation of a 60 ft time of 1.50 s and a
// 1/4 mile time of 10.00 s cannot avoid, made as the engine makes them, and
// nothing else: one power per fit point (its logarithm taken once, its
// powers as a series) at each of the 400 trial exponents, one for the final
// scale, and one per step of the run at the fitted exponent (its logarithm
// from the process's table, the power as the bounds that settle the step's
// stored distance; the step at rest is 0 without a call). The ramp's powers
// are of exponent 1, the time itself.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/calculation.hpp"
#include "engine/exponent_fit.hpp"
#include "engine/power.hpp"

namespace {

using namespace sprintova::engine;

using PowerCall = std::pair<float, float>;  // base, exponent

// The trials' powers, near and far point in turn, and the final scale's.
constexpr std::size_t kFitPowers = 400 * 2 + 1;

std::vector<PowerCall> UnavoidablePowerCalls() {
  const TimingPair& pair = *PairOfChoice(3);
  EnteredTimes times;
  times.time60 = 1.50f;
  times.time1320 = 10.00f;
  const FitPoints points = FitPointsOf(pair, times);
  auto run = std::make_unique<SimulatedRun>();
  const Calculation result =
      Calculate(pair, times, RunEstimates{}, *run, kNoBreakCheck);

  std::vector<PowerCall> calls;
  for (float e = kFirstTrialExponent; e <= kTrialExponentLimit; e = NextTrialExponent(e)) {
    calls.emplace_back(points.nearPoint.time, e);
    calls.emplace_back(points.farPoint.time, e);
  }
  calls.emplace_back(points.farPoint.time, result.model.exponent);
  // The step at rest is 0 without a call.
  for (std::size_t i = 1; i < run->stepTime.size(); ++i)
    calls.emplace_back(run->stepTime[i], result.model.exponent);
  return calls;
}

// Kept out of line so that a profiler can count one pass of the floor.
[[gnu::noinline]] void EvaluatePowers(const std::vector<PowerCall>& calls) {
  const PowerBase nearTime = BaseOf(calls[0].first), farTime = BaseOf(calls[1].first);
  PowerSeries nearPowers{.base = nearTime}, farPowers{.base = farTime};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const auto [base, exponent] = calls[i];
    // The trials' powers first, each point's as a series; then the final
    // scale's; then the steps', each through the table.
    if (i + 1 < kFitPowers) {
      Extended power = NextPower(i % 2 == 0 ? nearPowers : farPowers, exponent);
      benchmark::DoNotOptimize(power);
    } else if (i < kFitPowers) {
      Extended power = Power(farTime, exponent);
      benchmark::DoNotOptimize(power);
    } else {
      // A step's power is its bounds, which settle the stored distance but
      // for about one in 10^10; the powl engine has none and takes powl.
      const PowerBase step = StepBase(i - kFitPowers + 1);
      PowerBounds bounds = BoundsOfPower(step, exponent);
      if (bounds.known) {
        benchmark::DoNotOptimize(bounds);
      } else {
        Extended power = Power(step, exponent);
        benchmark::DoNotOptimize(power);
      }
    }
  }
}

void BM_PowerFloor(benchmark::State& state) {
  const std::vector<PowerCall> calls = UnavoidablePowerCalls();
  for (auto _ : state) EvaluatePowers(calls);
  state.counters["powers"] = static_cast<double>(calls.size());
}

BENCHMARK(BM_PowerFloor);

}  // namespace
