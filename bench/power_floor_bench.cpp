// The power evaluations that a calculation cannot avoid, for the worked
// example (60 ft in 1.50 s, 1/4 mile in 10.00 s): the near and the far time
// raised to each of the 400 trial exponents, the far time to the fitted
// exponent, and each of the 2,001 step times to it. The ramp's powers have
// an exponent of 1 and cost nothing. Other benchmarks are measured against
// this floor.

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/exponent_fit.hpp"
#include "engine/extended.hpp"
#include "engine/run_records.hpp"

namespace {

using namespace sprintova::engine;

using PowerCall = std::pair<float, float>;  // base, exponent

std::vector<PowerCall> UnavoidablePowerCalls() {
  const TimingPair& pair = *PairOfChoice(3);
  EnteredTimes times;
  times.time60 = 1.50f;
  times.time1320 = 10.00f;
  const FitPoints points = FitPointsOf(pair, times);
  std::vector<PowerCall> calls;
  for (float e = kFirstTrialExponent; e <= kTrialExponentLimit; e = NextTrialExponent(e)) {
    calls.emplace_back(points.nearPoint.time, e);
    calls.emplace_back(points.farPoint.time, e);
  }
  RunModel model;
  FitRunModel(model, pair, times, kNoBreakCheck);
  calls.emplace_back(points.farPoint.time, model.exponent);
  for (int step = 0; step <= kLastStep; ++step)
    calls.emplace_back(Store(static_cast<Extended>(step) / 10), model.exponent);
  return calls;
}

void BM_PowerFloor(benchmark::State& state) {
  const std::vector<PowerCall> calls = UnavoidablePowerCalls();
  for (auto _ : state) {
    for (const auto& [base, exponent] : calls) {
      long double result = powl(static_cast<long double>(base), static_cast<long double>(exponent));
      benchmark::DoNotOptimize(result);
    }
  }
  state.counters["powl_calls"] = static_cast<double>(calls.size());
}

BENCHMARK(BM_PowerFloor);

}  // namespace
