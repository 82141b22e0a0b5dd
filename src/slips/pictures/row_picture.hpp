#pragma once
// What the picture of an estimated row shows: the row's stepped run from
// the start to just past the 1/4 mile, the five marks with their estimated
// times, the pair's two entered times, the measured values the fit did not
// use, and a title naming the row and its pass.

#include <cstddef>
#include <span>
#include <string>

#include "engine/run_records.hpp"
#include "plot/run_picture.hpp"
#include "slips/log/columns.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

// `cells` are the row's input cells, by header column, for the title; `run`
// holds the row's stepped run.
plot::RunPicture PictureOfRow(const LogLayout& layout, const RecordCells& cells,
                              std::size_t rowNumber, const RowResult& row,
                              const engine::SimulatedRun& run);

}  // namespace sprintova::slips
