// One whole cycle as the program runs it, on the test backend: the menu,
// choice 3, a 60 ft time of 1.50 s and a 1/4 mile time of 10.00 s typed key
// by key, the checks, the calculation, the results screen and "Y" to the
// "Again" question.

#include <benchmark/benchmark.h>

#include <memory>

#include "console/console.hpp"
#include "dialogue/program.hpp"
#include "support/test_backend.hpp"

namespace {

using namespace sprintova;

constexpr const char* kCycleKeys = "3\r1.50\r10.00\ry\r";

void BM_Cycle(benchmark::State& state) {
  test_support::TestBackend backend;
  console::Console console(backend);
  const std::unique_ptr<dialogue::ProgramState> program = dialogue::StartingState();
  for (auto _ : state) {
    backend.Type(kCycleKeys);
    dialogue::RunCycle(console, *program);
    // The backend keeps every screen cleared; a cycle clears four.
    backend.clearedScreens.clear();
  }
  // Every cycle must have reached the report and the question.
  if (program->runEstimates.calcTime1320 != 10.0f || program->againAnswer != "y" || backend.ended)
    state.SkipWithError("the cycle did not run to its report");
}

BENCHMARK(BM_Cycle);

}  // namespace
