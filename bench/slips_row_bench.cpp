// One row of a log through sprintova-slips, from its CSV text to its line
// of output: the worked example's 60 ft and 1/4 mile times read, fitted,
// stepped and written with every figure. Its ratio to BM_PowerFloor is the
// cost of everything a row does beyond the powers it cannot avoid.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "slips/answer/answer_text.hpp"
#include "slips/log/columns.hpp"
#include "slips/log/csv_records.hpp"
#include "slips/rows/row_estimate.hpp"

namespace {

using namespace sprintova;

constexpr std::string_view kLog = "date,60ft,1320ft,notes\n2024-05-01,1.50,10.00,worked example\n";

void BM_SlipsRow(benchmark::State& state) {
  auto run = std::make_unique<engine::SimulatedRun>();
  std::vector<std::string> cells;
  for (auto _ : state) {
    const slips::CsvIndex index = std::get<slips::CsvIndex>(slips::IndexCsv(kLog));
    slips::ReadRecord(kLog, index.records[0], cells);
    slips::LogLayout layout = std::get<slips::LogLayout>(slips::MatchHeader(index.header));
    const slips::LogPlan plan = slips::PlanLog(std::move(layout), slips::Options{});
    const slips::RowResult row =
        slips::EstimateRow(plan.layout, cells, plan.fixedPair, *run, plan.checks);
    const std::string text = slips::RowText(plan, 1, cells, row);
    benchmark::DoNotOptimize(text.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_SlipsRow);

}  // namespace
