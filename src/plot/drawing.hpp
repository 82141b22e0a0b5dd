#pragma once
// A picture as the steps that draw it, in order, made once from a layout:
// what each painter follows, so that the cairo drawing and the SVG text
// written without cairo show the same lines, symbols and texts in the same
// places and colours, and differ only in how they put them down.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plot/geometry.hpp"
#include "plot/page_layout.hpp"
#include "plot/summary_layout.hpp"
#include "plot/text_metrics.hpp"

namespace sprintova::plot {

struct Colour {
  double red, green, blue;  // 0 to 1
};

// Lines stroked in one go: each a polyline through its points.
struct Lines {
  std::vector<std::vector<Point>> lines;
  Colour colour;
  double width = 1;
  bool dashed = false;
  std::optional<Box> clip;  // drawn only inside this box
};

// A box's outline.
struct Frame {
  Box box;
  Colour colour;
  double width = 1;
};

// A circle, filled, outlined or both.
struct Circle {
  Point centre;
  double radius = 0;
  std::optional<Colour> fill, outline;
  double width = 1;  // of the outline
};

// A text on the baseline through `at`: its left end there, or its middle,
// or its right end, for an `align` of 0, 0.5 or 1. A turned text reads
// upwards, turned a quarter turn about `at`. The layout has measured each
// text it gave room to with the painter's own advances, so the text fits
// its room as drawn.
struct Text {
  std::string text;
  Point at;
  TextStyle style;
  Colour colour;
  double align = 0;
  bool turned = false;
};

using Step = std::variant<Lines, Frame, Circle, Text>;

struct Drawing {
  double width = 0, height = 0;  // pixels
  Colour background;
  std::vector<Step> steps;
};

// The dashes of a dashed line: drawn, left out, in pixels.
inline constexpr double kDash[] = {7, 4};

Drawing DrawingOf(const PictureLayout& layout);
Drawing DrawingOf(const SummaryLayout& layout);

}  // namespace sprintova::plot
