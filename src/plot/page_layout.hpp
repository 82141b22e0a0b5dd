#pragma once
// Where everything of a run's picture goes on the page: two panels sharing
// the time axis, distance above and speed below, and each symbol at the
// page position of its data. Pure geometry: the drawing (painter.hpp) only
// follows it.

#include <string>
#include <vector>

#include "plot/axis.hpp"
#include "plot/run_picture.hpp"

namespace sprintova::plot {

struct Box {
  double left = 0, top = 0, width = 0, height = 0;
};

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
  double x = 0, y = 0;  // page position
  std::string label;    // empty for none
  // Labels go to the right of and below their symbol, where a rising curve
  // leaves room, unless that would run out of the panel.
  bool labelLeft = false;
  bool labelAbove = false;
};

struct PictureLayout {
  double width = 800, height = 500;
  Panel distance, speed;
  std::vector<Symbol> symbols;
};

inline constexpr double kPictureWidth = 800;
inline constexpr double kPictureHeight = 500;

PictureLayout LayOut(const RunPicture& picture, double width = kPictureWidth,
                     double height = kPictureHeight);

}  // namespace sprintova::plot
