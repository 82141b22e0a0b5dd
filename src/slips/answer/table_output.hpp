#pragma once
// The answer as a table for a reader at a terminal, kept to the terminal's
// width. Each row leads with its number, the log's own cells that name the
// pass (date, track, car, driver, ... or else the log's first text column),
// its pair and its status. An estimated row then gives, under the marks'
// headings, the estimated time at each mark and the two trap speeds ("est"),
// rounded as a time slip prints them (times to 3 places, speeds to 2), the
// fit's own miss; where the log has measured figures, those ("slip") and the
// estimate's error ("err"), a large error marked with "!":
//
//   row date       track       pair         status
//          60ft  330ft    1/8   1000ft   1/4 1/8mph 1/4mph      miss
//     1 2024-05-04 Santa Pod   660-1320     estimated
//       est   1.848  5.192  8.049 10.519 12.600  85.95 108.58  -0.001 s
//       slip  1.850         8.050        12.600  86.10 107.20
//       err  -0.002                              -0.15  +1.38
//     2 2024-05-04 Santa Pod   60-1320      refused   60-1320: 60 ft window: ...
//
// Where the terminal is wide enough, the lead and the est line share one
// line. A row without figures has its note beside its lead; an estimated
// row's note follows its figures. Every line is cut to the terminal's width.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "slips/log/columns.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {

// An estimate's error is marked as large beyond these: about three times
// the model's mean absolute error on the real passes of the accuracy table,
// for a time at 60 ft, 330 ft, 1/8 mile, 1000 ft or 1/4 mile, and for a trap
// speed a share of the measured speed.
inline constexpr float kLargeTimeError = 0.1f;       // s
inline constexpr float kLargeTrapErrorShare = 0.05f;  // of the measured speed

// Whether `error` of a figure measured as `measured` is marked.
bool IsLargeError(Measure measure, float error, float measured);

struct TableLayout {
  std::size_t rowDigits = 3;  // as many as the last row's number has, at least 3
  std::size_t width = 0;      // the terminal's; 0 where there is none: nothing cut
  // The log's columns that lead each row, and the room each takes.
  std::vector<std::size_t> nameColumns;
  std::vector<std::size_t> nameWidths;
  std::vector<std::string> nameHeadings;
  // Whether the lead stands on a line of its own above the figures.
  bool leadAlone = false;
  Units units = Units::Imperial;  // of the speeds, which the row gives in them
};

// `rows` is how many the log has, `width` the terminal's (0: none).
TableLayout LayTable(const LogLayout& log, std::size_t rows, std::size_t width);

void AppendTableHeader(std::string& out, const TableLayout& layout);

// `cells` are the row's, one per header column. With `decimalComma` the
// figures have a comma for the point, as the log wrote its own.
void AppendTableRow(std::string& out, const TableLayout& layout, std::size_t rowNumber,
                    const RecordCells& cells, const RowResult& row,
                    bool decimalComma = false);

}  // namespace sprintova::slips
