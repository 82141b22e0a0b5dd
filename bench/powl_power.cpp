// The engine's power as it was before it worked its powers out itself:
// glibc's powl, to nearest on most pairs and one unit off on about 9% of
// them. Linked into sprintova_bench_powl in place of the engine's own power
// (defining every function of power.cpp keeps the linker from taking it), so
// that the same benchmarks measure the old engine beside the new one.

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
  return powl(Ext(base), Ext(exponent));
}

Extended Power(const PowerBase& base, float exponent) { return Power(base.base, exponent); }

Extended NextPower(PowerSeries& series, float exponent) { return Power(series.base, exponent); }

PowerBounds BoundsOfPower(const PowerBase&, float) { return {}; }

float StoredProductOfPower(Extended factor, const PowerBase& base, float exponent) {
  return Store(factor * Power(base, exponent));
}

}  // namespace sprintova::engine
