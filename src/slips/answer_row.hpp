#pragma once
// Everything the rows of one log share, and the work for one row: its
// estimate and its text in the output, made on whichever worker takes it.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/run_records.hpp"
#include "engine/timing_pairs.hpp"
#include "slips/columns.hpp"
#include "slips/csv_reader.hpp"
#include "slips/row_result.hpp"

namespace sprintova::slips {

enum class OutputFormat { Csv, Json };

struct LogPlan {
  const CsvTable* table = nullptr;
  LogLayout layout;
  const engine::TimingPair* fixedPair = nullptr;  // null: --pair auto
  OutputFormat format = OutputFormat::Csv;
  std::vector<std::size_t> errorColumns;  // for the CSV header and rows
  std::vector<std::string> jsonKeys;      // for the JSON "input" objects
};

LogPlan PlanLog(const CsvTable& table, LogLayout layout, const engine::TimingPair* fixedPair,
                OutputFormat format);

// What the summary needs of a row, beside its text.
struct AnsweredRow {
  std::string text;
  RowStatus status = RowStatus::Missing;
  std::array<std::optional<float>, kRecognisedCount> errors{};
};

// Row `index` (from 0) of the log. `run` belongs to the calling worker; a
// step that needs an estimated row's stepped run takes it from there before
// the worker goes on to its next row.
AnsweredRow AnswerRow(const LogPlan& plan, std::size_t index, engine::SimulatedRun& run);

// What the output holds before the first row and after the last.
std::string OutputPrologue(const LogPlan& plan);
std::string OutputEpilogue(const LogPlan& plan);

}  // namespace sprintova::slips
