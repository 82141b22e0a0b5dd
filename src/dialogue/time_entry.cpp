/*
 * Runs the time-entry step of a menu choice: the two times go straight into the shared
 * ProgramState, then a plausibility check reads them back. EnterTimes comes first, since the
 * rejection screen prints wherever the cursor stands.
 */
#include "dialogue/time_entry.hpp"

#include "console/line_input.hpp"
#include "engine/plausibility.hpp"

namespace sprintova::dialogue {

namespace {

console::Text Prompt(const engine::DistanceMark& mark) {
  return "Enter " + console::Text(mark.name) + " time ";
}

}  // namespace

void EnterTimes(console::Console& console, ProgramState& state, const engine::TimingPair& pair) {
  console.CheckBreak();
  console.PrintText(Prompt(*pair.nearMark));
  // Stored before any check, so a pair refused later stays in enteredTimes until it is typed over.
  console::ReadSingle(console, engine::NearTime(pair, state.enteredTimes));
  console.CheckBreak();
  console.PrintLine("");
  console.PrintText(Prompt(*pair.farMark));
  console::ReadSingle(console, engine::FarTime(pair, state.enteredTimes));
  console.CheckBreak();
  console.ClearScreen();
  // ShowRejection sets no position of its own and relies on this one.
  console.MoveCursor(10, 1);
}

void ShowRejection(console::Console& console) {
  console.PrintLine("Values NOT within reasonable range for calculation...");
  console.PrintLine("");
  console.PrintLine("Press Any Key To Try Again");
  console.WaitForAnyKey();
}

bool CheckTimes(console::Console& console, const ProgramState& state,
                const engine::TimingPair& pair) {
  console.CheckBreak();
  if (engine::TimesArePlausible(pair, state.enteredTimes)) return true;
  ShowRejection(console);
  return false;
}

}  // namespace sprintova::dialogue
