#pragma once
// The last screen as it is to stay in the terminal once the program has
// handed it back, with the shell's prompt below it, as on the PC.

#include <array>
#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace sprintova::terminal {

// The rows that stay: down to the one above the cursor, where the prompt
// takes over, and down to the last row below that which still shows
// something (a character, or a background colour).
int RowsThatStay(const console::CellGrid& cells, int cursorRow);

// How the terminal is told each cell's looks and glyph.
struct TerminalText {
  const std::array<std::string, 256>& attribute;  // by attribute byte: sets its looks
  const std::array<std::string, 256>& glyph;      // by character byte: its glyph
  std::string_view reset;                         // back to plain looks
};

// The first `rows` rows, `width` columns each, written from the left edge
// in their looks, each row ending in plain looks and a line end.
std::string RowsAsTerminalText(const console::CellGrid& cells, int rows, int width,
                               const TerminalText& text);

}  // namespace sprintova::terminal
