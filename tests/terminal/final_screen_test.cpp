/*
 * Checks which rows of the final screen are kept and how those rows are written out as terminal
 * text. Blank gives each test a screen of plain spaces and Put changes single cells of it, so a
 * case shows only what differs. RowsThatStay is checked for its row count alone, and
 * RowsAsTerminalText for the exact string.
 */
#include "terminal/final_screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sprintova::terminal {
namespace {

using console::Cell;
using console::CellGrid;

CellGrid Blank() {
  CellGrid cells;
  for (console::CellRow& row : cells) row.fill(Cell{' ', 0x07});
  return cells;
}

// Row and column count from 1, as the cursor row does, so neither may be 0.
void Put(CellGrid& cells, int row, int column, Cell cell) {
  cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = cell;
}

TEST(RowsThatStay, DownToTheRowAboveTheCursorAndAnyShownRowBelow) {
  struct Case {
    const char* name;
    int cursorRow;
    int shownRow;  // a row holding something, 0 for none
    Cell shown;
    int want;
  } const cases[] = {
      {"a blank screen keeps the rows above the cursor", 12, 0, {}, 11},
      {"text above the cursor changes nothing", 12, 5, {'x', 0x07}, 11},
      {"text below the cursor stays", 12, 20, {'x', 0x07}, 20},
      {"a coloured background stays", 3, 25, {' ', 0x10}, 25},
      {"a blank in a bright colour does not", 3, 25, {' ', 0x0E}, 2},
      {"byte 0 shows as a blank", 3, 25, {0, 0x07}, 2},
      {"byte 255 shows as a blank", 3, 25, {0xFF, 0x07}, 2},
      {"the cursor on row 1 keeps nothing", 1, 0, {}, 0},
  };
  for (const Case& c : cases) {
    CellGrid cells = Blank();
    // Row 0 must not reach Put, where 0 - 1 would become a huge index.
    if (c.shownRow > 0) Put(cells, c.shownRow, 40, c.shown);
    // The larger of two rows wins: with the cursor on 12, the row above is 11, so text on row 5
    // leaves 11 and text on row 20 gives 20.
    EXPECT_EQ(RowsThatStay(cells, c.cursorRow), c.want) << c.name;
  }
}

// Looks and glyphs are given by the caller; here each look is a readable tag
// and each glyph its own byte, so the text shows where a look changes.
TEST(RowsAsTerminalText, WritesEachRowInItsLooksWithAPlainEnd) {
  std::array<std::string, 256> looks;
  std::array<std::string, 256> glyphs;
  for (int i = 0; i < 256; ++i) {
    looks[static_cast<std::size_t>(i)] = "<" + std::to_string(i) + ">";
    glyphs[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>(i));
  }
  CellGrid cells = Blank();
  Put(cells, 1, 1, {'A', 0x0A});
  Put(cells, 1, 2, {'B', 0x0A});
  Put(cells, 2, 3, {'C', 0x0C});
  const std::string text = RowsAsTerminalText(cells, 2, 4, {looks, glyphs, "<0>"});
  // Row 1 is AB in look 10, then blanks in look 7 up to column 4. The plain look closes each row,
  // so row 2 has to name look 7 again.
  EXPECT_EQ(text, "\r<10>AB<7>  <0>\r\n<7>  <12>C<7> <0>\r\n");
}

TEST(RowsAsTerminalText, NoRowsLeaveOnlyTheReturnToTheLeftEdge) {
  std::array<std::string, 256> none;
  EXPECT_EQ(RowsAsTerminalText(Blank(), 0, 80, {none, none, ""}), "\r");
}

}  // namespace
}  // namespace sprintova::terminal
