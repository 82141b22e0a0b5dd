#pragma once
// What the picture of one run shows, in the run's own units (seconds, feet,
// mph): the run's distance and speed over time, the strip marks with their
// estimated times, the two entered points and the measured values that the
// estimate did not use. The program that asks for a picture fills it in.

#include <string>
#include <string_view>
#include <vector>

namespace sprintova::plot {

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
  double endTime = 0;  // where the time axis ends
  std::vector<PlotPoint> distance, speed;
  std::vector<PassedMark> marks;
  std::vector<PlotPoint> entered;           // (time, feet)
  std::vector<PlotPoint> measuredDistance;  // (measured time, feet)
  std::vector<PlotPoint> measuredSpeed;     // (estimated time at the mark, measured mph)
};

}  // namespace sprintova::plot
