#pragma once
// The program's entry and main loop: title screen, menu, time entry, checks,
// fit, simulation, report and the "Again" question.

#include "console/console.hpp"

namespace sprintova::dialogue {

// Runs until one of the program's ends, which leaves by ProgramEnd.
void RunProgram(console::Console& console);

// Runs the program to its end and gives the exit status. Memory running out
// is the fatal "Out of string space", with its report and final wait; any
// other exception is an internal fault and passes on to the caller, which
// hands the terminal back before it says so.
int RunProgramToEnd(console::Console& console);

}  // namespace sprintova::dialogue
