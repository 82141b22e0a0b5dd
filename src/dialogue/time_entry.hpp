#pragma once

#include <cstdint>

#include "dialogue/program_state.hpp"

namespace sprintova::dialogue {

// Asks for the two times of the chosen pair and stores them; leaves the
// cursor at row 10, column 1 of a cleared screen.
void EnterTimes(console::Console& console, ProgramState& state);

// True when a real run could have produced the pair: a 60 ft time within
// 1.0..3.0 s, or for the 1/8 and 1/4 mile pair a ratio within 1.45..1.65.
bool TimesArePlausible(std::int16_t inputChoice, const engine::EnteredTimes& times);

// Refuses a pair that is implausible or that the fit cannot use, with the
// rejection screen and a wait for a key; true when the pair is accepted.
bool CheckTimes(console::Console& console, const ProgramState& state);

}  // namespace sprintova::dialogue
