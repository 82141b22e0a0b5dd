#pragma once
// Printing numbers through the console, in the plain form or through a
// template such as "##.##", in the current colours.

#include <string_view>

#include "console/console.hpp"

namespace sprintova::console {

// The plain form as one item: it moves to the next row first when it does
// not fit the rest of this one. The cursor stays behind it.
void PrintNumber(Console& console, float value);

// The field text at the cursor, never moved to the next row first and with
// no blank around it. An illegal template is the fatal "Illegal function
// call".
void PrintField(Console& console, std::string_view fieldTemplate, float value);

// As PrintField, then the line is ended.
void PrintFieldLine(Console& console, std::string_view fieldTemplate, float value);

}  // namespace sprintova::console
