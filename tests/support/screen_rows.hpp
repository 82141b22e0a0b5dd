#pragma once
// Reads the console's cell model back as text, for golden-screen tests.

#include <string>

#include "console/console.hpp"
#include "console/screen.hpp"

namespace sprintova::test_support {

// Row `row` (1..25) as text, its trailing blanks removed.
inline std::string RowText(const console::CellGrid& cells, int row) {
  std::string text;
  for (const console::Cell& cell : cells[row - 1]) text.push_back(static_cast<char>(cell.ch));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

inline std::string RowText(const console::Console& console, int row) {
  return RowText(console.cells(), row);
}

}  // namespace sprintova::test_support
