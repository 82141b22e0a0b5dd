#pragma once
// Random keys of the kinds the walk types: each draws from the dice, so the
// same dice give the same keys.

#include "dice.hpp"
#include "key_script.hpp"

namespace sprintova::fuzz {

// Any key text that PollKey can give, Ctrl+C excepted; Enter only when
// `enter` is set.
KeyText AnyKey(Dice& dice, bool enter);

// A key that leaves the text of a line as it is (a cursor move, an ignored
// key, a key that only rings the bell, the insert toggle).
KeyText QuietKey(Dice& dice);

// A byte that the editor stores in the line.
char LineByte(Dice& dice);

}  // namespace sprintova::fuzz
