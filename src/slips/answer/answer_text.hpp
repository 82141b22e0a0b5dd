#pragma once
// The answer's text in the format asked for: what every row of one log
// shares, what the output holds before the first row and after the last,
// and each row's own text, made on whichever worker answers it.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/timing_pairs.hpp"
#include "slips/answer/table_output.hpp"
#include "slips/log/columns.hpp"
#include "slips/options.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

struct LogPlan {
  LogLayout layout;
  const LogPair* fixedPair = nullptr;  // null: --pair auto
  CheckSet checks = CheckSet::Dialogue;
  OutputFormat format = OutputFormat::Csv;
  char delimiter = ',';                    // the log's, and the CSV answer's
  bool decimalComma = false;               // the answer's numbers as the log's: "0,512"
  Units units = Units::Imperial;           // the answer's speeds
  std::vector<std::size_t> errorColumns;   // for the CSV header and rows
  std::vector<std::string> csvAddedNames;  // for the CSV header
  std::vector<std::string> jsonKeys;       // for the JSON "input" objects
  TableLayout table;                       // for the table
};

LogPlan PlanLog(LogLayout layout, const Options& options, TableLayout table = {});

// What the output holds before the first row, and after the last of `rows`.
std::string OutputPrologue(const LogPlan& plan);
std::string OutputEpilogue(const LogPlan& plan, std::size_t rows);

// The text of row `rowNumber` (from 1) with its input `cells` and answer.
std::string RowText(const LogPlan& plan, std::size_t rowNumber, std::span<const std::string> cells,
                    const RowResult& row);

}  // namespace sprintova::slips
