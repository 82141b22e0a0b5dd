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

// An axis from 0 with about `tickCount` steps to `high` (above 0): to the
// first tick at or beyond it when `endOnTick`, else to `high` itself.
Axis RoundAxis(double high, int tickCount, bool endOnTick = true);

// A tick's label, with no more decimals than the step needs: "0", "2.5",
// "600", "\u22120.05".
std::string TickLabel(double value, double step);

}  // namespace sprintova::plot
