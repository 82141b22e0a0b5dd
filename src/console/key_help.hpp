#pragma once
// The line editor's key help: Ctrl+T shows one row of short labels on row
// 25 for the editing keys a racer may not know, and Ctrl+T again takes it
// away; a cleared screen blanks it too. Row 25 lies outside the scrolling
// rows, so the help stays while the input scrolls, and nothing else ever
// writes there.

#include "console/console.hpp"

namespace sprintova::console {

// Shows the key help or blanks row 25 again. The cursor, the colours and
// the line being edited are as they were.
void ToggleKeyHelp(Console& console);

}  // namespace sprintova::console
