#pragma once
// What the picture of one run shows, in the run's own units (seconds, feet,
// mph): the run's distance and speed over time, the strip marks with their
// estimated times and speeds, the two entered times as the log gave them,
// and the measured values that the estimate did not use, with how far the
// estimate is off. The program that asks for a picture fills it in.

#include <optional>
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
  // The estimated speed a slip would give there: the trap speed (the mean
  // over the 66 ft before the mark, a little below the curve) where the mark
  // has a trap, else the speed at the mark.
  double mph = 0;
};

// One of the two times the run was estimated from.
struct EnteredTime {
  std::string_view name;  // the mark's: "1/8 mile"
  double time = 0;        // s
  double feet = 0;
  std::string text;  // the time as the log gave it: "8.05"
};

// A measured value the estimate can be held against.
struct MeasuredValue {
  double time = 0;              // s: the measured time, or where the run passes the mark
  double value = 0;             // feet or mph
  std::optional<double> error;  // estimate minus measured value, when there is one
};

struct RunPicture {
  // The title: a heading kept whole ("Row 3: 60 ft 1.5 s, 1/4 mile 10 s")
  // and the names of the pass (date, track, car, ...), which may be cut.
  std::string heading;
  std::vector<std::string> names;
  double endTime = 0;  // where the time axis ends
  std::vector<PlotPoint> distance, speed;
  std::vector<PassedMark> marks;
  std::vector<EnteredTime> entered;
  std::vector<MeasuredValue> measuredDistance;  // (measured time, feet)
  std::vector<MeasuredValue> measuredSpeed;     // (estimated time at the mark, measured mph)
};

}  // namespace sprintova::plot
