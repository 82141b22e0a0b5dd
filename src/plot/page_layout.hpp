#pragma once
// Where everything of a run's picture goes on the page: the title, two
// panels sharing the time axis, distance above and speed below, each curve
// and symbol at the page position of its data, the legend, and every label
// where no curve, symbol or other label meets it. Pure geometry: the
// drawing (painter.hpp) only follows it.

#include <string>
#include <vector>

#include "plot/axis.hpp"
#include "plot/geometry.hpp"
#include "plot/label_placement.hpp"
#include "plot/run_picture.hpp"
#include "plot/text_metrics.hpp"
#include "plot/title_lines.hpp"

namespace sprintova::plot {

struct Panel {
  Box box;
  Axis time, value;
  std::string valueTitle;  // "Distance (ft)"
  // Page positions of data: y grows downwards on the page.
  double X(double time) const;
  double Y(double value) const;
};

enum class SymbolKind { EstimatedMark, EnteredPoint, Measured };

struct Symbol {
  SymbolKind kind;
  Point at;
};

// A symbol's size: every symbol lies within this distance of its centre,
// in both directions.
inline constexpr double kSymbolReach = 6;

struct LegendEntry {
  SymbolKind kind;
  Point symbol;
  Label label;
};

struct PictureLayout {
  double width = 800, height = 500;
  Title title;
  Panel distance, speed;
  std::vector<Point> distanceLine, speedLine;  // the curves on the page
  std::vector<Symbol> symbols;
  std::vector<Label> labels;
  Box legendBox;
  std::vector<LegendEntry> legend;
};

inline constexpr double kPictureWidth = 800;
inline constexpr double kPictureHeight = 500;
// The curves' width on the page.
inline constexpr double kCurveWidth = 2.2;

// The layout of `picture`, its texts as wide as the painter's `advances`
// make them.
PictureLayout LayOut(const RunPicture& picture, Advances advances, double width = kPictureWidth,
                     double height = kPictureHeight);

}  // namespace sprintova::plot
