#pragma once
// What the picture of a whole log shows: for each measured column that the
// estimates could be held against, the estimate minus the measured value,
// row by row, so that a racer sees how the model does on the car and which
// rows are off. The program that asks for it fills it in.

#include <cstddef>
#include <string>
#include <vector>

#include "plot/label_text.hpp"

namespace sprintova::plot {

// The errors of consecutive rows that fall on one column of the picture's
// pixels: a single row's error, or the range of several.
struct ErrorRange {
  double firstRow = 0, lastRow = 0;  // row numbers, from 1
  double low = 0, high = 0;          // the least and the greatest error among them
  std::size_t count = 0;             // rows with an error among them
  // The pair the rows were estimated from, by its number in the picture's
  // list of pairs (from 1); 0 for rows of different pairs.
  std::size_t pair = 0;
};

struct ErrorSeries {
  std::string name;  // "1/4 mile trap speed (err_1320mph)"
  Unit unit = Unit::Seconds;
  std::size_t count = 0;  // rows with an error
  double mean = 0, meanAbsolute = 0;
  std::vector<ErrorRange> ranges;       // in the order of the rows
  double worstRow = 0, worstError = 0;  // the greatest miss, and its row
};

struct SummaryPicture {
  std::string heading;             // kept whole
  std::vector<std::string> names;  // may be cut: the log's name, its counts
  double rows = 0;                 // the log's rows: where the row axis ends
  std::vector<ErrorSeries> series;
  std::vector<std::string> pairs;  // the pairs' names, numbered from 1 on the marks
};

// Up to this many rows, each row's mark has the number of its pair above it.
inline constexpr double kMostRowsWithPairs = 100;

// How many columns of errors a series is drawn in at most: rows beyond
// this many share a column.
inline constexpr std::size_t kErrorColumns = 700;

}  // namespace sprintova::plot
