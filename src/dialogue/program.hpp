#pragma once
// The program's entry and main loop: title screen, menu, time entry, checks,
// fit, simulation, report and the "Again" question.

#include <memory>

#include "console/console.hpp"
#include "dialogue/program_state.hpp"

namespace sprintova::dialogue {

// The state as the program starts: every time and figure 0.
std::unique_ptr<ProgramState> StartingState();

// One pass of the main loop, from the menu to the "Again" question. Returns
// when the pass is over and the menu is to come again (a refused pair, or
// "Y"); the program's ends leave by ProgramEnd.
void RunCycle(console::Console& console, ProgramState& state);

// Runs until one of the program's ends, which leaves by ProgramEnd.
void RunProgram(console::Console& console);

// Runs the program to its end and gives the exit status. Memory running out
// is the fatal "Out of string space", with its report and final wait; any
// other exception is an internal fault and passes on to the caller, which
// hands the terminal back before it says so.
int RunProgramToEnd(console::Console& console);

}  // namespace sprintova::dialogue
