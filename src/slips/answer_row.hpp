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
#include "slips/plot_drawing.hpp"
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
  // Where each estimated row's picture goes; empty for none.
  std::string pictureFolder;
  PictureFormat pictureFormat = PictureFormat::Svg;
};

LogPlan PlanLog(const CsvTable& table, LogLayout layout, const engine::TimingPair* fixedPair,
                OutputFormat format);

// What the summary needs of a row, beside its text.
struct AnsweredRow {
  std::string text;
  RowStatus status = RowStatus::Missing;
  std::array<std::optional<float>, kRecognisedCount> errors{};
  std::string pictureError;  // why the row's picture could not be written
};

// Row `index` (from 0) of the log, and its picture when the plan asks for
// pictures and the row is estimated: drawn here, on the worker, from the
// stepped run in `run`, which belongs to the calling worker.
AnsweredRow AnswerRow(const LogPlan& plan, std::size_t index, engine::SimulatedRun& run);

// The file of an estimated row's picture: DIR/row-N.svg, N from 1.
std::string PicturePath(const LogPlan& plan, std::size_t rowNumber);

// What the output holds before the first row and after the last.
std::string OutputPrologue(const LogPlan& plan);
std::string OutputEpilogue(const LogPlan& plan);

}  // namespace sprintova::slips
