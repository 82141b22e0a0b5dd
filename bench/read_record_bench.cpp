// A record's cells read from its text and taken one by one, as a row of a
// log's is: BM_ReadRecord for a row of the 20,000-row timing log's 11
// columns, every cell found by its column; BM_ReadWideRecord for a header
// of a million one-letter names, every cell in turn and then every cell by
// its column. Reading must cost time in proportion to the record.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "slips/log/csv_records.hpp"

namespace {

using namespace sprintova;

// `text`'s one record read and every cell taken by its column; and first
// in turn too, where `inTurn`.
void ReadAndTake(benchmark::State& state, const std::string& text, bool inTurn) {
  const slips::CsvIndex index = *slips::IndexCsv(text);
  slips::RecordCells cells;
  cells.Reserve(index.columns);
  for (auto _ : state) {
    slips::ReadRecord(text, index.header, cells);
    std::size_t bytes = 0;
    if (inTurn)
      for (std::string_view cell : cells) bytes += cell.size();
    for (std::size_t i = 0; i < cells.size(); ++i) bytes += cells[i].size();
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_ReadRecord(benchmark::State& state) {
  ReadAndTake(state,
              "2024-05-01,Track 3,L,1.523,4.211,6.602,106.03,8.410,10.131,136.21,"
              "\"pass 12, \"\"wet\"\"\"\n",
              false);
}

void BM_ReadWideRecord(benchmark::State& state) {
  std::string text = "a";
  for (int i = 1; i < 1'000'000; ++i) text += ",a";
  ReadAndTake(state, text + "\n", true);
}

BENCHMARK(BM_ReadRecord);
BENCHMARK(BM_ReadWideRecord)->Unit(benchmark::kMillisecond);

}  // namespace
