// The engine's power as it was before it worked its powers out itself:
// glibc's powl, to nearest on most pairs and one unit off on about 9% of
// them. Linked into sprintova_bench_powl in place of the engine's own power
// (defining every function of power.cpp keeps the linker from taking it), so
// that the same benchmarks measure the old engine beside the new one.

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
  return powl(Ext(base), Ext(exponent));
}

Extended Power(const PowerBase& base, float exponent) { return Power(base.base, exponent); }

Extended NextPower(PowerSeries& series, float exponent) { return Power(series.base, exponent); }

}  // namespace sprintova::engine
