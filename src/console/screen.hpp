#pragma once
// The 25 x 80 cell model that the console draws into and a backend shows.

#include <array>
#include <cstdint>

namespace sprintova::console {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
// Rows 1..24 scroll; row 25 lies outside the scrolling text view.
inline constexpr int kTextViewRows = 24;

// Attribute byte: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using CellRow = std::array<Cell, kColumns>;
using CellGrid = std::array<CellRow, kRows>;  // index [row - 1][column - 1]

enum class CursorShape : std::uint8_t { Hidden, Overwrite, Insert };

// Where the terminal's cursor is shown: column 1..80 (a pending wrap shows on
// column 80 of its row).
struct CursorView {
  int row = 1;
  int column = 1;
  CursorShape shape = CursorShape::Hidden;
  friend bool operator==(const CursorView&, const CursorView&) = default;
};

bool IsBlank(const CellGrid& cells);

}  // namespace sprintova::console
