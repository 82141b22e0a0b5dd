#include "dialogue/program.hpp"

#include <memory>
#include <new>
#include <stdexcept>

#include "dialogue/ask_again.hpp"
#include "dialogue/calculation.hpp"
#include "dialogue/menu.hpp"
#include "dialogue/time_entry.hpp"
#include "dialogue/title_screen.hpp"
#include "process/messages.hpp"
#include "dialogue/show_report.hpp"

namespace sprintova::dialogue {

// The stepped run alone is four arrays of 2001 singles: keep it off the stack.
std::unique_ptr<ProgramState> StartingState() {
  return std::make_unique<ProgramState>();
}

void RunCycle(console::Console& console, ProgramState& state) {
  MenuEntry(console, state);
  console.CheckBreak();
  if (state.inputChoice == 0) console.EndProgram();
  // The menu leaves only 0..4, and 0 has ended the program.
  const engine::TimingPair* pair = engine::PairOfChoice(state.inputChoice);
  if (pair == nullptr) throw std::logic_error("the menu left a choice outside 1..4");
  EnterTimes(console, state, *pair);
  if (!CheckTimes(console, state, *pair)) return;
  // A pair that a real run could produce may still be one the engine cannot
  // compute with; the racer gets the same answer for both.
  if (!RunCalculation(console, state, *pair)) {
    ShowRejection(console);
    return;
  }
  ShowReport(console, *pair, state.enteredTimes, state.runEstimates);
  if (!AskAgain(console, state)) console.EndProgram();
}

void RunProgram(console::Console& console) {
  const std::unique_ptr<ProgramState> state = StartingState();
  ShowTitleScreen(console, process::ShortProgramVersion(), SPRINTOVA_CONTACT_ADDRESS);
  for (;;) RunCycle(console, *state);
}

int RunProgramToEnd(console::Console& console) {
  try {
    try {
      RunProgram(console);
    } catch (const std::bad_alloc&) {
      console.FatalError(console::FatalCode::OutOfStringSpace, console::position::kOutOfMemory);
    }
  } catch (const console::ProgramEnd& end) {
    return end.status;
  }
  return 0;  // never reached: the program leaves only by one of its ends
}

}  // namespace sprintova::dialogue
