#pragma once
// The texts the walk types as answers: menu numbers, times and Again
// answers, from the plain to the odd to junk. Each draws from the dice, so
// the same dice give the same texts.

#include <cstdint>
#include <string>

#include "dice.hpp"

namespace sprintova::fuzz {

// How the times of one menu choice are written. The walk draws `roll`
// (0..99) afresh each time the first time is asked for; `firstMilli` keeps
// the first time of a real pair, for the second to follow it.
struct TimePlan {
  std::uint64_t roll = 0;
  std::int64_t firstMilli = 1500;
};

std::string MenuText(Dice& dice);

std::string AgainText(Dice& dice);

// Times of every shape for menu choice `choice` (1..4): mostly a pair of one
// real run, sometimes a real first time with a wild second, sometimes wild
// throughout.
std::string TimeText(Dice& dice, TimePlan& plan, int choice, bool first);

}  // namespace sprintova::fuzz
