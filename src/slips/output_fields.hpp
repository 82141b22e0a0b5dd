#pragma once
// What the output adds to a log's own columns, in either format: the names
// of the added fields (pair, status and note, an est_ field for every
// figure, est_ratio, and an err_ field for every measured column but the
// time that a fit passes through), and the text of their numbers: the shortest decimal
// text that reads back as the same single, so a script can check every bit
// of a figure.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/timing_pairs.hpp"
#include "slips/columns.hpp"

namespace sprintova::slips {

// Appends the shortest text of a finite `value` ("1.50072", "1e-05", "10").
void AppendNumber(std::string& out, float value);
std::string NumberText(float value);

// The est_ names in the order of the figures, then "est_ratio".
const std::vector<std::string>& EstimateColumnNames();

// "err_" and the recognised column's key.
std::string ErrorColumnName(std::size_t recognised);

// The recognised columns that get an err_ column, in the table's order:
// those the log has, less the farther time of a fixed pair, which its fit
// always passes through.
std::vector<std::size_t> ErrorColumns(const LogLayout& layout, const engine::TimingPair* fixedPair);

}  // namespace sprintova::slips
