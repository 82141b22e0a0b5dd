/*
 * Zeroes the ten times from rest and both trap speeds, so a mark the next run misses keeps 0, not
 * an older figure.
 */
#include "engine/run_records.hpp"

namespace sprintova::engine {

void ResetEstimates(RunEstimates& estimates) {
  estimates.timeTo15 = 0;
  estimates.timeTo30 = 0;
  estimates.timeTo45 = 0;
  estimates.timeTo60 = 0;
  estimates.timeTo75 = 0;
  estimates.timeTo90 = 0;
  estimates.timeTo100 = 0;
  estimates.timeTo110 = 0;
  estimates.timeTo125 = 0;
  estimates.timeTo140 = 0;
  estimates.trapMph660 = 0;
  estimates.trapMph1320 = 0;
}

}  // namespace sprintova::engine
