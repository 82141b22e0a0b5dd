#include "dialogue/time_entry.hpp"

#include <bit>
#include <string_view>

#include "console/line_input.hpp"
#include "engine/run_state.hpp"

namespace sprintova::dialogue {

namespace {

struct Prompt {
  std::string_view text;
  float engine::EnteredTimes::*field;
};

struct PromptPair {
  Prompt first, second;
};

using engine::EnteredTimes;

constexpr PromptPair kPrompts[] = {
    {{"Enter 60 ft time ", &EnteredTimes::time60}, {"Enter 330 ft time ", &EnteredTimes::time330}},
    {{"Enter 60 ft time ", &EnteredTimes::time60}, {"Enter 1/8 mile time ", &EnteredTimes::time660}},
    {{"Enter 60 ft time ", &EnteredTimes::time60}, {"Enter 1/4 mile time ", &EnteredTimes::time1320}},
    {{"Enter 1/8 mile time ", &EnteredTimes::time660},
     {"Enter 1/4 mile time ", &EnteredTimes::time1320}},
};

// The ratio bounds are the singles nearest to 1.45 and 1.65.
const float kLowestRatio = std::bit_cast<float>(0x3FB9999Au);
const float kHighestRatio = std::bit_cast<float>(0x3FD33333u);

void ShowRejection(console::Console& console) {
  console.PrintLine("Values NOT within reasonable range for calculation...");
  console.PrintLine("");
  console.PrintLine("Press Any Key To Try Again");
  console.WaitForAnyKey();
}

}  // namespace

void EnterTimes(console::Console& console, ProgramState& state) {
  const PromptPair& pair = kPrompts[state.inputChoice - 1];
  console.CheckBreak();
  console.PrintText(pair.first.text);
  console::ReadSingle(console, state.enteredTimes.*pair.first.field);
  console.CheckBreak();
  console.PrintLine("");
  console.PrintText(pair.second.text);
  console::ReadSingle(console, state.enteredTimes.*pair.second.field);
  console.CheckBreak();
  console.ClearScreen();
  console.MoveCursor(10, 1);
}

bool TimesArePlausible(std::int16_t inputChoice, const EnteredTimes& times) {
  if (inputChoice != 4) return !(times.time60 < 1.0f || times.time60 > 3.0f);
  // Without a 1/8 mile time there is no ratio to judge.
  if (times.time660 == 0.0f) return false;
  const float enteredRatio =
      static_cast<float>(static_cast<long double>(times.time1320) / times.time660);
  return !(enteredRatio < kLowestRatio || enteredRatio > kHighestRatio);
}

bool CheckTimes(console::Console& console, const ProgramState& state) {
  console.CheckBreak();
  // A pair that passes the plausibility ranges can still be one the fit
  // cannot work with (a time of zero or below, or one so small that a scale
  // leaves the single range); the racer gets the same answer for both.
  bool accepted = TimesArePlausible(state.inputChoice, state.enteredTimes) &&
                  engine::PairCanBeFitted(state.inputChoice, state.enteredTimes);
  if (accepted) return true;
  ShowRejection(console);
  return false;
}

}  // namespace sprintova::dialogue
