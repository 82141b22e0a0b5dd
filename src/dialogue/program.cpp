#include "dialogue/program.hpp"

#include <memory>

#include "dialogue/ask_again.hpp"
#include "dialogue/calculation.hpp"
#include "dialogue/menu.hpp"
#include "dialogue/program_state.hpp"
#include "dialogue/time_entry.hpp"
#include "dialogue/title_screen.hpp"
#include "report/show_report.hpp"

#ifndef SPRINTOVA_CONTACT_ADDRESS
#define SPRINTOVA_CONTACT_ADDRESS "racers@sprintova.example"
#endif

namespace sprintova::dialogue {

void RunProgram(console::Console& console) {
  // The stepped run alone is four arrays of 2001 singles: keep it off the stack.
  auto state = std::make_unique<ProgramState>();
  state->versionText = "1.6";
  state->runModel.rampExponent = 1.0f;
  state->runModel.rampOffset = 1.5f;

  ShowTitleScreen(console, state->versionText, SPRINTOVA_CONTACT_ADDRESS);
  for (;;) {
    MenuEntry(console, *state);
    console.CheckBreak();
    if (state->inputChoice == 0) console.EndProgram();
    EnterTimes(console, *state);
    if (!CheckTimes(console, *state)) continue;
    RunCalculation(console, *state);
    report::ShowReport(console, state->inputChoice, state->enteredTimes, state->runEstimates);
    if (!AskAgain(console, *state)) console.EndProgram();
  }
}

}  // namespace sprintova::dialogue
