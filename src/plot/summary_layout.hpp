#pragma once
// Where everything of a log's summary picture goes: the title, then one
// panel for each series of errors, one above the other and sharing the row
// axis, with the line of no error, a mark for each row or range of rows,
// the greatest miss ringed, and above each panel what the series is, its
// means and its greatest miss.

#include <string>
#include <vector>

#include "plot/axis.hpp"
#include "plot/geometry.hpp"
#include "plot/label_placement.hpp"
#include "plot/summary_picture.hpp"
#include "plot/title_lines.hpp"

namespace sprintova::plot {

// A row's error as a cross, or the range of several rows' as a bar.
struct ErrorMark {
  bool single = true;
  Point at;                    // a single row's error; a bar's x
  double top = 0, bottom = 0;  // a bar's ends on the page
};

struct ErrorPanel {
  Box box;
  Axis rows, error;        // the error axis always holds 0
  Label header;            // above the panel
  std::string errorTitle;  // "error (mph)"
  std::vector<ErrorMark> marks;
  Point worst;  // where the greatest miss is
  // The number of each single row's pair, above its mark, on a log of no
  // more than kMostRowsWithPairs rows.
  std::vector<Label> pairTags;
  double X(double row) const;
  double Y(double error) const;
};

struct SummaryLayout {
  double width = 800, height = 0;
  Title title;
  std::vector<ErrorPanel> panels;
};

// The ring round the greatest miss.
inline constexpr double kWorstRing = 9;

// The layout of `picture`, its texts as wide as the painter's `advances`
// make them.
SummaryLayout LayOutSummary(const SummaryPicture& picture, Advances advances, double width = 800);

}  // namespace sprintova::plot
