// The engine's power as it was before it worked its powers out itself:
// glibc's powl, to nearest on most pairs and one unit off on about 9% of
// them. Linked into sprintova_bench_powl in place of the engine's own power
// (the rest of power.cpp from support/replaced_power.hpp), so that the same
// benchmarks measure the old engine beside the new one.

#include <cmath>

#include "engine/power.hpp"
#include "support/replaced_power.hpp"

namespace sprintova::engine {

Extended Power(float base, float exponent) {
  if (exponent == 0) return 1;
  if (base == 0) return 0;
  if (exponent == 1) return Ext(base);
  return powl(Ext(base), Ext(exponent));
}

}  // namespace sprintova::engine
