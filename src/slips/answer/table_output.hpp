#pragma once
// The answer as a table for a reader at a terminal: one line per row with
// its number, pair and status, the estimated time at each mark and the two
// trap speeds, rounded as a time slip prints them (times to 3 places,
// speeds to 2), the fit's miss at the pair's nearer time, and the note:
//
//   row pair     status      60ft  330ft    1/8 1000ft    1/4 1/8mph 1/4mph   miss note
//     1 60-1320  estimated  1.501  4.163  6.419  8.363 10.000 109.29 138.15 +0.001
//     2 60-1320  refused    60-1320: 60 ft window: 60 ft time 0.98 s is outside 1 to 3 s
//
// A row without figures, refused or with a run that passes no mark, has
// its note where they would stand. On a
// terminal too narrow for an estimated row's note beside its figures, the
// note takes a line of its own below them; either way it is cut to the
// terminal's width.

#include <cstddef>
#include <string>

#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

struct TableLayout {
  std::size_t rowDigits = 3;  // as many as the last row's number has, at least 3
  std::size_t width = 0;      // the terminal's; 0 where there is none: notes whole
};

// `rows` is how many the log has.
TableLayout LayTable(std::size_t rows, std::size_t width);

void AppendTableHeader(std::string& out, const TableLayout& layout);

void AppendTableRow(std::string& out, const TableLayout& layout, std::size_t rowNumber,
                    const RowResult& row);

}  // namespace sprintova::slips
