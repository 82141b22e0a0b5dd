// One whole calculation (the fit and the stepped run) for a 60 ft time of
// 1.50 s and a 1/4 mile time of 10.00 s, beside a baseline that makes only
// the powl calls that calculation makes, with the same arguments. Their ratio
// is the cost of everything in the calculation that is not a power.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/estimate_fields.hpp"
#include "engine/exponent_fit.hpp"
#include "engine/simulate_run.hpp"

namespace {

using namespace sprintova::engine;

const TimingPair& kPair = *PairOfChoice(3);

EnteredTimes WorkedExampleTimes() {
  EnteredTimes times;
  times.time60 = 1.50f;
  times.time1320 = 10.00f;
  return times;
}

void BM_Calculation(benchmark::State& state) {
  const EnteredTimes times = WorkedExampleTimes();
  RunModel model;
  SimulatedRun run;
  RunEstimates estimates;
  for (auto _ : state) {
    ResetEstimates(estimates);
    FitRunModel(model, kPair, times, kNoBreakCheck);
    SimulateRun(model, run, estimates, kNoBreakCheck);
    benchmark::DoNotOptimize(estimates);
    benchmark::ClobberMemory();
  }
}

using PowerCall = std::pair<float, float>;  // base, exponent

// The calls that reach powl: Power answers an exponent of 0 and a base of 0
// by itself.
void AddPower(std::vector<PowerCall>& calls, float base, float exponent) {
  if (exponent != 0 && base != 0) calls.emplace_back(base, exponent);
}

// Every Power the calculation evaluates, in its order: two per scale (the
// ramp's power of the time, then the exponent's), two scales per trial and the
// final one; then two per step of the run.
std::vector<PowerCall> CalculationPowerCalls() {
  const RunModel constants;
  const FitPoints points = FitPointsOf(kPair, WorkedExampleTimes());
  std::vector<PowerCall> calls;
  const auto addScale = [&](const FitPoint& point, float exponent) {
    AddPower(calls, point.time, constants.rampExponent);
    AddPower(calls, point.time, exponent);
  };
  for (float e = kFirstTrialExponent; e <= kTrialExponentLimit; e = NextTrialExponent(e)) {
    addScale(points.nearPoint, e);
    addScale(points.farPoint, e);
  }
  RunModel model;
  FitRunModel(model, kPair, WorkedExampleTimes(), kNoBreakCheck);
  addScale(points.farPoint, model.exponent);
  SimulatedRun run;
  RunEstimates estimates;
  SimulateRun(model, run, estimates, kNoBreakCheck);
  for (float t : run.stepTime) {
    AddPower(calls, t, model.rampExponent);
    AddPower(calls, t, model.exponent);
  }
  return calls;
}

void BM_PowerBaseline(benchmark::State& state) {
  const std::vector<PowerCall> calls = CalculationPowerCalls();
  for (auto _ : state) {
    for (const auto& [base, exponent] : calls) {
      long double result = powl(static_cast<long double>(base), static_cast<long double>(exponent));
      benchmark::DoNotOptimize(result);
    }
  }
  state.counters["powl_calls"] = static_cast<double>(calls.size());
}

BENCHMARK(BM_Calculation);
BENCHMARK(BM_PowerBaseline);

}  // namespace

BENCHMARK_MAIN();
