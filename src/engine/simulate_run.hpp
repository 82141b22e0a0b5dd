#pragma once
// The fitted run stepped through time. Every estimate is read off the steps:
// a step's speed is the mean speed over the 0.1 s that end at it, and a figure
// at a mark lies on the straight line between the two steps around it.

#include "engine/break_check.hpp"
#include "engine/estimate_fields.hpp"
#include "engine/run_records.hpp"

namespace sprintova::engine {

// Steps the model from 0 to 200 s and writes every figure whose mark the run
// passes; the others keep their values. Returns the figures written.
// Precondition: the reset figures hold 0 (ResetEstimates). `breakCheck` is
// called once at the start of every step, before anything of that step is
// stored (a block of steps' distances may be worked out ahead). A trap that the run starts but does not complete shows 0, like
// any other figure not reached.
EstimateSet SimulateRun(const RunModel& model, SimulatedRun& run, RunEstimates& estimates,
                        BreakCheck breakCheck);

// Whether every value the run stored, and every figure, is a finite single.
bool RunIsFinite(const SimulatedRun& run, const RunEstimates& estimates);

}  // namespace sprintova::engine
