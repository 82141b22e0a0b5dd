#pragma once
// Line input: the marker "? ", one line typed through the line editor, and
// the field read from it, asked again with "Redo from start" until it can be
// read. The caller prints the question first; a read never repeats it.

#include <cstdint>

#include "console/console.hpp"

namespace sprintova::console {

// Each returns only with the variable set, or not at all after a break;
// until a line is read the variable keeps its old value.
void ReadInteger(Console& console, std::int16_t& variable);
void ReadSingle(Console& console, float& variable);
void ReadText(Console& console, Text& variable);

// The line editor on the screen: edits one line shown from the cursor and
// returns it after Enter, with the console cursor where the edit cursor
// stood and hidden. A break ends the program.
Text EditLine(Console& console);

}  // namespace sprintova::console
