#pragma once
// Everything the program remembers while it runs. One instance, made at
// start-up and handed to each step; nothing here outlives the process.

#include <cstdint>

#include "console/console.hpp"
#include "engine/run_state.hpp"

namespace sprintova::dialogue {

struct ProgramState {
  // -1 at every menu entry until a number 0..4 is read.
  std::int16_t inputChoice = -1;
  // Never cleared: a time that the current choice does not ask for keeps
  // the value typed in an earlier cycle.
  engine::EnteredTimes enteredTimes;
  engine::SimulatedRun simulatedRun;
  engine::RunEstimates runEstimates;
  console::Text againAnswer;
};

}  // namespace sprintova::dialogue
