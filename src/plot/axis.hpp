#pragma once
// Axes with round ticks, as a reader expects them: steps of 1, 2 or 5 times
// a power of ten, from 0 to the first tick at or beyond the data.

#include <string>
#include <vector>

namespace sprintova::plot {

struct Axis {
  double low = 0, high = 1;
  double step = 1;
  std::vector<double> ticks;  // from low to high, `step` apart
};

// The room kept round the panels of either picture for what their axes
// write: the tick labels and the upright axis's title to the left, the
// lowest panel's tick labels and axis title below it; and a margin to the
// right.
struct AxisRoom {
  double left = 0, right = 0, below = 0;
};
inline constexpr AxisRoom kAxisRoom{70, 20, 45};

// An axis from 0 with about `tickCount` steps to `high` (above 0): to the
// first tick at or beyond it when `endOnTick`, else to `high` itself.
Axis RoundAxis(double high, int tickCount, bool endOnTick = true);

// A tick's label, with no more decimals than the step needs: "0", "2.5",
// "600", "\u22120.05".
std::string TickLabel(double value, double step);

}  // namespace sprintova::plot
