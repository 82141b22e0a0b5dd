#pragma once

#include "dialogue/program_state.hpp"
#include "engine/timing_pairs.hpp"

namespace sprintova::dialogue {

// Asks for the pair's two times and stores them; leaves the cursor at row 10,
// column 1 of a cleared screen.
void EnterTimes(console::Console& console, ProgramState& state, const engine::TimingPair& pair);

// Refuses a pair that no real run could produce with the rejection screen and
// a wait for a key; true when the pair is accepted.
bool CheckTimes(console::Console& console, const ProgramState& state,
                const engine::TimingPair& pair);

// The rejection screen, from row 10 of a cleared screen, and a wait for a key.
void ShowRejection(console::Console& console);

}  // namespace sprintova::dialogue
