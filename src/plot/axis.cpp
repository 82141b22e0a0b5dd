/*
 * Derives an axis's step and ticks from the data's maximum; labels take their decimals from the
 * step.
 */
#include "plot/axis.hpp"

#include <cmath>

#include "plot/label_text.hpp"

namespace sprintova::plot {

Axis RoundAxis(double high, int tickCount, bool endOnTick) {
  Axis axis;
  // Zero, negative, NaN and infinity become 1, because log10 below needs a positive finite number.
  if (!(high > 0) || !std::isfinite(high)) high = 1;
  const double rough = high / tickCount;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  axis.step = power;
  // For 13 and 5 ticks, rough is 2.6 and power 1, giving step 5 and end 15.
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    axis.step = factor * power;
    if (axis.step >= rough) break;
  }
  const double ratio = high / axis.step;
  // The 1e-9 keeps rounding error in the ratio from adding or dropping a tick.
  const auto steps =
      static_cast<long>(endOnTick ? std::ceil(ratio - 1e-9) : std::floor(ratio + 1e-9));
  axis.high = endOnTick ? static_cast<double>(steps) * axis.step : high;
  for (long k = 0; k <= steps; ++k) axis.ticks.push_back(static_cast<double>(k) * axis.step);
  return axis;
}

std::string TickLabel(double value, double step) {
  int decimals = 0;
  // Step 0.05 needs two decimals, as 5 is its first whole multiple.
  while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) -
                                   std::round(step * std::pow(10.0, decimals))) > 1e-9)
    ++decimals;
  return SignedNumber(value, decimals, "");
}

}  // namespace sprintova::plot
