/*
 * Decides how many rows of the last screen stay, then turns that many into one string for the
 * terminal. RowsThatStay only counts; RowsAsTerminalText takes the count and width as given, so
 * both must fit the grid.
 */
#include "terminal/final_screen.hpp"

#include <algorithm>

namespace sprintova::terminal {

namespace {

bool VisibleCell(const console::Cell& cell) {
  // Bits 4 to 6 are the background: a blank in 0x17 counts (0x10), one in 0x07 does not.
  return (cell.ch != ' ' && cell.ch != 0 && cell.ch != 0xFF) || (cell.attribute & 0x70) != 0;
}

}  // namespace

int RowsThatStay(const console::CellGrid& cells, int cursorRow) {
  const int keep = cursorRow - 1;
  // With the cursor on row 10, rows 25 down to 10 are searched; if all are empty, 9 stay.
  for (int row = console::kRows; row > keep; --row) {
    const console::CellRow& cellsOfRow = cells[static_cast<std::size_t>(row - 1)];
    if (std::any_of(cellsOfRow.begin(), cellsOfRow.end(), VisibleCell)) return row;
  }
  return keep;
}

std::string RowsAsTerminalText(const console::CellGrid& cells, int rows, int width,
                               const TerminalText& text) {
  std::string out = "\r";
  for (int row = 0; row < rows; ++row) {
    // No attribute byte equals -1, so the first cell of each row sets its looks again after the
    // reset.
    int current = -1;
    for (int column = 0; column < width; ++column) {
      const console::Cell& cell =
          cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      if (cell.attribute != current) {
        current = cell.attribute;
        out += text.attribute[cell.attribute];
      }
      out += text.glyph[cell.ch];
    }
    out += text.reset;
    out += "\r\n";
  }
  return out;
}

}  // namespace sprintova::terminal
