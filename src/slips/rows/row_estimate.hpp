#pragma once
// One row of a log estimated from a fresh state, as the dialogue's first
// cycle would estimate its pair: the checks, then the fit and the simulated
// run; and the answer it gives: what the row's recognised
// cells read as, which pair was used and with what outcome, and the figures
// of the run.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/input_parse.hpp"
#include "engine/calculation.hpp"
#include "engine/run_records.hpp"
#include "engine/run_state.hpp"
#include "engine/timing_pairs.hpp"
#include "slips/log/columns.hpp"
#include "slips/rows/pair_checks.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

enum class RowStatus { Estimated, Refused, Missing, BadInput };

// As the output names it: "estimated", "refused", "missing", "bad input".
std::string_view StatusText(RowStatus status);

// One recognised cell, read as the dialogue reads a typed time.
struct CellReading {
  enum class Kind { Absent, Number, Unreadable };
  Kind kind = Kind::Absent;
  float value = 0;  // for a Number; a speed in mph
  float asWritten = 0;  // the number as the cell gives it, a speed in its own unit
  console::ParseFailure failure = console::ParseFailure::None;  // for Unreadable
};

struct RowResult {
  RowStatus status = RowStatus::Missing;
  // The pair estimated from; for a refused row the first pair refused. Null
  // for a row that got no pair.
  const LogPair* pair = nullptr;
  std::string note;
  std::array<CellReading, kRecognisedCount> readings{};
  // The calculation of an estimated row, kept whole: only the figures in
  // its `written` were reached, and a fit at the edge of the exponent grid
  // is told by the note (pair_checks.hpp).
  engine::Calculation calculation{};
  std::optional<float> ratio;  // 1/4 to 1/8 mile time, when the run reached both
  // Estimate minus measured value, by recognised column: for every measured
  // value but the pair's two, where the value can be a measurement and the
  // run reached its estimate.
  std::array<std::optional<float>, kRecognisedCount> errors{};
  // What the fit leaves at the pair's missed figure (MissedColumnOf),
  // estimate minus entered: the nearer time's miss in s, or the trap
  // speed's in mph. Not an error of the estimate: the fit was made to it.
  std::optional<float> fitMiss;
};

// An estimated row whose run reached at least one mark: there are figures
// to show and a run to draw. A 1/4 mile in an hour reaches none.
inline bool HasFigures(const RowResult& row) {
  return row.status == RowStatus::Estimated && row.calculation.written.any();
}

// `cells` holds one cell per header column. With `fixedPair` null, the pairs
// are tried in AutoPairOrder and the first the row has both figures of and
// that `checks` do not refuse is used. `run` is overwritten; once an
// estimated row is answered it holds that row's stepped run.
RowResult EstimateRow(const LogLayout& layout, const RecordCells& cells,
                      const LogPair* fixedPair, engine::SimulatedRun& run,
                      CheckSet checks = CheckSet::Dialogue);

}  // namespace sprintova::slips
