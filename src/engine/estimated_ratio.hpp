#pragma once
// The 1/4-to-1/8 mile ratio of a run's estimated times.

#include "engine/run_records.hpp"

namespace sprintova::engine {

// calcTime1320 / calcTime660 as a single; 0 when the 1/8 mile time was never
// reached, so that no infinity or NaN is ever shown.
float EstimatedRatio(const RunEstimates& estimates);

}  // namespace sprintova::engine
