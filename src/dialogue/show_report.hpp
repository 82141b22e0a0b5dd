#pragma once
// The results screen: the echo of the two entered times, the estimates at
// the five strip distances with the trap speeds, the times from rest, and
// the G-force and 1/4-to-1/8 ratio line.

#include "console/console.hpp"
#include "engine/run_state.hpp"

namespace sprintova::dialogue {

// Clears the screen and draws rows 1 to 22. Leaves the cursor at the start
// of row 23 with the G-force line's number colour still set.
void ShowReport(console::Console& console, const engine::TimingPair& pair,
                const engine::EnteredTimes& enteredTimes, const engine::RunEstimates& estimates);

}  // namespace sprintova::dialogue
