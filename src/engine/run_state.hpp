#pragma once
// Everything the dialogue and the report need of the engine: the shared
// records and their tables, the plausibility of a pair, and the calculation.

#include "engine/break_check.hpp"
#include "engine/calculation.hpp"
#include "engine/estimate_fields.hpp"
#include "engine/estimated_ratio.hpp"
#include "engine/plausibility.hpp"
#include "engine/run_records.hpp"
#include "engine/strip_marks.hpp"
#include "engine/timing_pairs.hpp"
