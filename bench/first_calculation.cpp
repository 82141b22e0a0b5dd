// The first calculation of a process, which fills the table of the step
// times' logarithms and the power's own tables, beside the second, which
// finds them filled: run it a few times, since a process has only one first.
//
//   first_calculation

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/calculation.hpp"

int main() {
  using namespace sprintova::engine;
  EnteredTimes times;
  times.time60 = 1.50f;
  times.time1320 = 10.00f;
  auto run = std::make_unique<SimulatedRun>();
  double microseconds[2];
  for (double& spent : microseconds) {
    const auto start = std::chrono::steady_clock::now();
    const Calculation result =
        Calculate(*PairOfChoice(3), times, RunEstimates{}, *run, kNoBreakCheck);
    spent = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
    if (!result.usable) return 1;
  }
  std::printf("first calculation %.0f us, second %.0f us\n", microseconds[0], microseconds[1]);
  return 0;
}
