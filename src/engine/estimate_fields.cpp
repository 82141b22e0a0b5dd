/*
 * Zeroes the figures flagged resetEachCalculation in the list and leaves the others untouched.
 */
#include "engine/estimate_fields.hpp"

namespace sprintova::engine {

void ResetEstimates(RunEstimates& estimates) {
  for (const EstimateField& f : kEstimateFields)
    if (f.resetEachCalculation) estimates.*f.field = 0;
}

}  // namespace sprintova::engine
