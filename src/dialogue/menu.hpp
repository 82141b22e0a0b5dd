#pragma once

#include "dialogue/program_state.hpp"

namespace sprintova::dialogue {

// Resets the estimates that every calculation starts from, clears the
// screen and shows the menu until a number 0..4 is read into inputChoice.
// Leaves the cursor at row 10, column 1 of a cleared screen.
void MenuEntry(console::Console& console, ProgramState& state);

}  // namespace sprintova::dialogue
