#pragma once

#include "dialogue/program_state.hpp"

namespace sprintova::dialogue {

// Asks "Again (Y/N)" on row 24; true only for a single Y in either case.
bool AskAgain(console::Console& console, ProgramState& state);

}  // namespace sprintova::dialogue
