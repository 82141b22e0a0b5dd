/*
 * Prepares a fresh pass of the main loop: estimates reset, screen cleared, then the menu repeated
 * until the choice is in range. The choice stays in the state, where the main loop reads it to
 * quit or to look up the timing pair.
 */
#include "dialogue/menu.hpp"

#include <string>

#include "console/line_input.hpp"
#include "engine/estimate_fields.hpp"
#include "engine/timing_pairs.hpp"

namespace sprintova::dialogue {

namespace {

void ChooseInputs(console::Console& console, ProgramState& state) {
  // The state outlives a pass, so the last choice, such as 3, would still satisfy the loop's test
  // and skip the menu; -1 forces a first showing.
  state.inputChoice = -1;
  // A number outside 0..4 draws the whole block again below the answer,
  // without a message and without clearing the screen.
  while (!(state.inputChoice >= 0 && state.inputChoice < 5)) {
    console.CheckBreak();
    console.PrintLine("Please choose which inputs you would like to give");
    console.PrintLine("");
    for (const engine::TimingPair& pair : engine::kTimingPairs)
      console.PrintLine(std::to_string(pair.choice) + ") " + console::Text(pair.menuText));
    console.PrintLine("");
    console.PrintLine("0) Quit");
    console.PrintLine("");
    console::ReadInteger(console, state.inputChoice);
  }
  console.CheckBreak();
  console.ClearScreen();
  console.MoveCursor(10, 1);
}

}  // namespace

void MenuEntry(console::Console& console, ProgramState& state) {
  console.CheckBreak();
  engine::ResetEstimates(state.runEstimates);
  console.ClearScreen();
  console.MoveCursor(10, 1);
  ChooseInputs(console, state);
}

}  // namespace sprintova::dialogue
