// Linked into a second build of the engine tests in place of the engine's
// own power: the power computed in double precision. The engine tests must
// fail with it; if they pass, nothing defends the extended precision of the
// power. Defining every function of power.cpp keeps the linker from taking
// the real one.

#include <cmath>

#include "engine/power.hpp"
#include "engine/run_stages.hpp"

namespace sprintova::engine {

PowerBase BaseOf(float base) { return {base, false, 0, {}}; }

PowerBase StepBase(std::size_t step) { return BaseOf(StepTime(step)); }

Extended Power(float base, float exponent) {
  if (exponent == 0) return 1;
  if (base == 0) return 0;
  if (exponent == 1) return Ext(base);
  // Rounded to a double, then widened without a further rounding.
  const double power = std::pow(static_cast<double>(base), static_cast<double>(exponent));
  const float high = static_cast<float>(power);
  const float low = static_cast<float>(power - static_cast<double>(high));
  const float lowest =
      static_cast<float>(power - static_cast<double>(high) - static_cast<double>(low));
  return Ext(high) + Ext(low) + Ext(lowest);
}

Extended Power(const PowerBase& base, float exponent) { return Power(base.base, exponent); }

Extended NextPower(PowerSeries& series, float exponent) { return Power(series.base, exponent); }

PowerBounds BoundsOfPower(const PowerBase&, float) { return {}; }

float StoredProductOfPower(Extended factor, const PowerBase& base, float exponent) {
  return Store(factor * Power(base, exponent));
}

}  // namespace sprintova::engine
