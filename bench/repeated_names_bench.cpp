// A JSON answer's keys for a header of many repeated names, beside as many
// names that already hold the numbers the repeats would take: the keys
// must cost time in proportion to the header, not to its square (once,
// 16,000 such names took 21 s).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "slips/answer/answer_formats.hpp"
#include "slips/log/columns.hpp"

namespace {

using namespace sprintova;

void BM_RepeatedNames(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> header = {"60ft", "1320ft"};
  for (std::size_t i = 0; i < n; ++i) header.emplace_back("a");
  for (std::size_t i = 2; i < n + 3; ++i) header.push_back("a#" + std::to_string(i));
  const slips::LogLayout layout = *slips::MatchHeader(header);
  for (auto _ : state) {
    const slips::JsonKeys keys = slips::JsonInputKeys(layout);
    benchmark::DoNotOptimize(keys.numbers.data());
  }
  state.SetComplexityN(static_cast<benchmark::IterationCount>(n));
}

BENCHMARK(BM_RepeatedNames)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace
