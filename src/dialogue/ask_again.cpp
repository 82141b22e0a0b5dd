/*
 * Prompts on row 24, reads the answer into the state and compares its upper-case form with a lone
 * Y, so "yes" counts as no.
 */
#include "dialogue/ask_again.hpp"

#include "console/line_input.hpp"

namespace sprintova::dialogue {

bool AskAgain(console::Console& console, ProgramState& state) {
  console.CheckBreak();
  console.MoveCursor(24, 1);
  console.SetColour(7, 0);
  console.PrintText("Again (Y/N)");
  console::ReadText(console, state.againAnswer);
  console.CheckBreak();
  return console::TextEquals(console::UpperCase(state.againAnswer), "Y");
}

}  // namespace sprintova::dialogue
