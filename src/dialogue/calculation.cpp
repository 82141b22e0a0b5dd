#include "dialogue/calculation.hpp"

#include "engine/calculation.hpp"

namespace sprintova::dialogue {

bool RunCalculation(console::Console& console, ProgramState& state,
                    const engine::TimingPair& pair) {
  console.CheckBreak();
  // The progress line is printed once the pair is known to be usable, so
  // that a refused pair's rejection screen has nothing else on it; a break
  // during the calculation prints it first, as it would have stood.
  bool announced = false;
  const auto announce = [&] {
    if (!announced) console.PrintLine("Calculating...");
    announced = true;
  };
  const auto checkBreak = [&] {
    if (!console.TakeBreak()) return;
    announce();
    console.RunBreak();
  };
  const engine::Calculation result = engine::Calculate(
      pair, state.enteredTimes, state.runEstimates, state.simulatedRun, checkBreak);
  if (!result.usable) return false;
  announce();
  state.runEstimates = result.estimates;
  return true;
}

}  // namespace sprintova::dialogue
