/*
 * Divides the two estimated times in extended precision and turns a zero divisor or non-finite
 * quotient into 0.
 */
#include "engine/estimated_ratio.hpp"

#include <cmath>

#include "engine/extended.hpp"

namespace sprintova::engine {

float EstimatedRatio(const RunEstimates& estimates) {
  if (estimates.calcTime660 == 0.0f) return 0.0f;
  const float ratio = Store(Ext(estimates.calcTime1320) / Ext(estimates.calcTime660));
  return std::isfinite(ratio) ? ratio : 0.0f;
}

}  // namespace sprintova::engine
