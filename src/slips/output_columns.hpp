#pragma once
// The columns the output adds to a log's own: pair, status and note, an
// est_ column for every figure, est_ratio, and an err_ column for every
// measured column that a fit may leave unused.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/timing_pairs.hpp"
#include "slips/columns.hpp"

namespace sprintova::slips {

// The est_ names in the order of the figures, then "est_ratio".
const std::vector<std::string>& EstimateColumnNames();

// "err_" and the recognised column's key.
std::string ErrorColumnName(std::size_t recognised);

// The recognised columns that get an err_ column, in the table's order:
// those the log has, less the two times a fixed pair always uses.
std::vector<std::size_t> ErrorColumns(const LogLayout& layout, const engine::TimingPair* fixedPair);

}  // namespace sprintova::slips
