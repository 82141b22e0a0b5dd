#pragma once
// The room left on a panel for labels: each label is set beside its symbol
// where no line, symbol, other label or anything else already taken meets
// it, as close to the symbol as such a place is found.

#include <optional>
#include <string>
#include <vector>

#include "plot/geometry.hpp"
#include "plot/text_metrics.hpp"

namespace sprintova::plot {

class FreeSpace {
 public:
  // Labels stay inside `bounds`.
  explicit FreeSpace(const Box& bounds) : bounds_(bounds) {}

  const Box& bounds() const { return bounds_; }

  void Take(const Box& box) { boxes_.push_back(box); }

  // A line through `points`, whose x never decreases (a curve against
  // time), drawn `width` wide.
  void TakeLine(std::vector<Point> points, double width);

  // Whether `box` lies inside the bounds and meets nothing taken, with a
  // pixel to spare.
  bool IsFree(const Box& box) const;

  // A free box of `width` by `height` beside a symbol of `radius` at
  // `anchor`, taken once found; the nearest to the symbol, and of equally
  // near ones the first below and to the right (where a rising curve
  // leaves room), above and to the left, then round the symbol. Nullopt
  // when nothing is free within a few label heights.
  std::optional<Box> PlaceBeside(Point anchor, double radius, double width, double height);

 private:
  struct Line {
    std::vector<Point> points;
    double halfWidth;
  };
  bool MeetsLine(const Line& line, const Box& box) const;

  Box bounds_;
  std::vector<Box> boxes_;
  std::vector<Line> lines_;
};

// A text in its box: set from the box's left edge, on the baseline
// TextAscent(style) below its top.
struct Label {
  std::string text;
  Box box;
  TextStyle style = kLabelText;
  bool ofMeasured = false;  // a measured value's, drawn in its colour
};

// A label of `text`, as wide as `advances` make it, beside a symbol of
// `radius` at `anchor`: in the nearest free place, else (on a panel too
// crowded) to the right of the symbol and kept inside the bounds, where it
// may meet something.
Label LabelBeside(FreeSpace& space, Point anchor, double radius, std::string text,
                  Advances advances, TextStyle style = kLabelText);

}  // namespace sprintova::plot
