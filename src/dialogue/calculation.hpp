#pragma once

#include "dialogue/program_state.hpp"

namespace sprintova::dialogue {

// Prints the progress line, fits the run model to the accepted pair and
// steps the fitted run, checking for a break on every pass.
void RunCalculation(console::Console& console, ProgramState& state);

}  // namespace sprintova::dialogue
