#include "dialogue/menu.hpp"

#include "console/line_input.hpp"

namespace sprintova::dialogue {

namespace {

void ChooseInputs(console::Console& console, ProgramState& state) {
  state.inputChoice = -1;
  // A number outside 0..4 draws the whole block again below the answer,
  // without a message and without clearing the screen.
  while (!(state.inputChoice >= 0 && state.inputChoice < 5)) {
    console.CheckBreak();
    console.PrintLine("Please choose which inputs you would like to give");
    console.PrintLine("");
    console.PrintLine("1) 60 ft & 330 ft");
    console.PrintLine("2) 60 ft & 1/8 mile");
    console.PrintLine("3) 60 ft & 1/4 mile");
    console.PrintLine("4) 1/8 & 1/4 mile");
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
