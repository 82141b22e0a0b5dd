#pragma once
// Everything the dialogue and the report need of the engine: the shared
// records, the fit, the plausibility of a pair for the fit, and the run.

#include "engine/break_check.hpp"
#include "engine/exponent_fit.hpp"
#include "engine/pair_check.hpp"
#include "engine/run_model.hpp"
#include "engine/run_records.hpp"
#include "engine/simulate_run.hpp"
