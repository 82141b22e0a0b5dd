#pragma once
// The program's entry and main loop: title screen, menu, time entry, checks,
// fit, simulation, report and the "Again" question.

#include "console/console.hpp"

namespace sprintova::dialogue {

// Runs until one of the program's ends, which leaves by ProgramEnd.
void RunProgram(console::Console& console);

}  // namespace sprintova::dialogue
