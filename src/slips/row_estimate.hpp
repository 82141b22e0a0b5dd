#pragma once
// One row of a log estimated from a fresh state, as the dialogue's first
// cycle would estimate its pair: the plausibility check, then the fit and
// the simulated run.

#include <span>
#include <string>

#include "engine/run_records.hpp"
#include "engine/timing_pairs.hpp"
#include "slips/columns.hpp"
#include "slips/row_result.hpp"

namespace sprintova::slips {

// `cells` holds one cell per header column. With `fixedPair` null, the pairs
// are tried in AutoPairOrder and the first the row has both times of and
// that is not refused is used. `run` is overwritten; once an estimated row
// is answered it holds that row's stepped run.
RowResult EstimateRow(const LogLayout& layout, std::span<const std::string> cells,
                      const engine::TimingPair* fixedPair, engine::SimulatedRun& run);

}  // namespace sprintova::slips
