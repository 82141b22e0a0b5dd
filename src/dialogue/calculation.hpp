#pragma once

#include "dialogue/program_state.hpp"
#include "engine/timing_pairs.hpp"

namespace sprintova::dialogue {

// Fits the run model to the accepted pair and steps the fitted run, once,
// checking for a break on every pass, and keeps the result. False, with
// nothing printed and nothing kept, for a pair the engine cannot compute
// with; otherwise the progress line stands on the screen.
bool RunCalculation(console::Console& console, ProgramState& state, const engine::TimingPair& pair);

}  // namespace sprintova::dialogue
