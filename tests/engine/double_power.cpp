// Linked into a second build of the engine tests in place of the engine's
// own power: the power computed in double precision. The engine tests must
// fail with it; if they pass, nothing defends the extended precision of the
// power. The rest of power.cpp comes from support/replaced_power.hpp.

#include <cmath>

#include "engine/power.hpp"
#include "support/replaced_power.hpp"

namespace sprintova::engine {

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

}  // namespace sprintova::engine
