// Linked into a second build of the engine tests in place of the engine's
// own power: the power computed in double precision. The engine tests must
// fail with it; if they pass, nothing defends the extended precision of the
// power. Defining every function of power.cpp keeps the linker from taking
// the real one.

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/power.hpp"
#include "engine/run_stages.hpp"
#include "support/power_declining_rough.hpp"

namespace sprintova::engine {

PowerBase BaseOf(float base) { return {base, false, 0, {}}; }

const PowerBase& StepBase(std::size_t step) {
  static const auto bases = [] {
    std::array<PowerBase, kLastStep + 1> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = BaseOf(StepTime(i));
    return table;
  }();
  return bases[step];
}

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

}  // namespace sprintova::engine
