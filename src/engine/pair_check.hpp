#pragma once
// Whether the engine can compute with an entered pair of times. The dialogue
// refuses a pair that fails this with the same screen as an implausible one.

#include <cstdint>

#include "engine/run_records.hpp"

namespace sprintova::engine {

// False for a menu choice outside 1..4, for a time of the chosen pair that is
// not a positive finite number (a 1/8 mile time of 0 with choice 4, a second
// time of 0 or less with choices 1 to 3, any negative time), for a pair at
// which any scale of the fit leaves the single range, and for a pair whose
// simulated run would. Safe for any floats, NaN and infinities included; it
// runs the whole calculation silently on its own copies.
bool PairCanBeFitted(std::int16_t inputChoice, const EnteredTimes& times);

}  // namespace sprintova::engine
