// One row of a log through sprintova-slips, from its CSV text to its line
// of output: the worked example's 60 ft and 1/4 mile times read, fitted,
// stepped and written with every figure. Its ratio to BM_PowerFloor is the
// cost of everything a row does beyond the powers it cannot avoid.
// BM_SlipsTrapRow is the same for a row of a 1/4 mile time and trap speed
// alone, fitted by its trap: at most 3 times BM_SlipsRow.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "slips/answer/answer_formats.hpp"
#include "slips/log/columns.hpp"
#include "slips/log/csv_records.hpp"
#include "slips/rows/row_estimate.hpp"

namespace {

using namespace sprintova;

constexpr std::string_view kLog = "date,60ft,1320ft,notes\n2024-05-01,1.50,10.00,worked example\n";
constexpr std::string_view kTrapLog = "date,ET,mph,notes\n2024-05-04,12.60,107.2,lane 2\n";

void SlipsRow(benchmark::State& state, std::string_view log) {
  auto run = std::make_unique<engine::SimulatedRun>();
  slips::RecordCells cells, header;
  for (auto _ : state) {
    const slips::CsvIndex index = *slips::IndexCsv(log);
    slips::ReadRecord(log, index.records[0], cells);
    slips::ReadRecord(log, index.header, header);
    slips::LogLayout layout = *slips::MatchHeader(header);
    const slips::LogPlan plan = slips::PlanLog(std::move(layout), slips::Options{}, false);
    const slips::RowResult row =
        slips::EstimateRow(plan.layout, cells, plan.fixedPair, *run, plan.checks);
    const std::string text = plan.answer->Row(1, cells, row);
    benchmark::DoNotOptimize(text.data());
    benchmark::ClobberMemory();
  }
}

void BM_SlipsRow(benchmark::State& state) { SlipsRow(state, kLog); }
void BM_SlipsTrapRow(benchmark::State& state) { SlipsRow(state, kTrapLog); }

BENCHMARK(BM_SlipsRow);
BENCHMARK(BM_SlipsTrapRow);

}  // namespace
