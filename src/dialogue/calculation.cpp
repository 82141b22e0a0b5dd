#include "dialogue/calculation.hpp"

namespace sprintova::dialogue {

void RunCalculation(console::Console& console, ProgramState& state) {
  console.CheckBreak();
  console.PrintLine("Calculating...");
  auto checkBreak = [&console] { console.CheckBreak(); };
  engine::FitRunModel(state.runModel, state.inputChoice, state.enteredTimes, checkBreak);
  console.CheckBreak();
  engine::SimulateRun(state.runModel, state.simulatedRun, state.runEstimates, checkBreak);
}

}  // namespace sprintova::dialogue
