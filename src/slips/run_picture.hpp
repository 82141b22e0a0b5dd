#pragma once
// What the picture of one estimated row shows, in the run's own units
// (seconds, feet, mph): the simulated run's distance and speed from the
// start to just past the 1/4 mile, the five marks with their estimated
// times, the two entered points and the measured values the fit did not use.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_records.hpp"
#include "slips/columns.hpp"
#include "slips/row_result.hpp"

namespace sprintova::slips {

struct PlotPoint {
  double time = 0;
  double value = 0;  // feet or mph
};

// A strip mark as the run passed it.
struct PassedMark {
  std::string_view name;  // "1/8 mile"
  double time = 0;        // estimated elapsed time, s
  double feet = 0;
  double mph = 0;  // estimated speed there
};

struct RunPicture {
  std::string title;
  double endTime = 0;  // the step just past the 1/4 mile, or the end of the run
  std::vector<PlotPoint> distance, speed;
  std::vector<PassedMark> marks;
  std::vector<PlotPoint> entered;           // (time, feet)
  std::vector<PlotPoint> measuredDistance;  // (measured time, feet)
  std::vector<PlotPoint> measuredSpeed;     // (estimated time at the mark, measured mph)
};

// The picture of an estimated row. `cells` are the row's input cells, by
// header column, for the title.
RunPicture PictureOfRow(const LogLayout& layout, std::span<const std::string> cells,
                        std::size_t rowNumber, const RowResult& row,
                        const engine::SimulatedRun& run);

// The header names whose cells name a pass, and so go into its title.
bool IsNameLikeColumn(std::string_view header);

}  // namespace sprintova::slips
