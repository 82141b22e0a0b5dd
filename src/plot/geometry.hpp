#pragma once
// Points, boxes and lines on the page, in pixels from its top left corner
// (y grows downwards), and whether they meet: what the layouts place things
// by, and what their tests check.

#include <span>

namespace sprintova::plot {

struct Point {
  double x = 0, y = 0;
};

struct Box {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

// `box` made larger by `by` on every side.
Box Grown(const Box& box, double by);

// Whether two boxes share more than an edge.
bool Overlap(const Box& a, const Box& b);

// Whether `inner` lies wholly inside `outer`.
bool Inside(const Box& inner, const Box& outer);

// Whether the segment from `a` to `b` meets `box` (its edge included).
bool SegmentMeets(Point a, Point b, const Box& box);

// Whether a line through `points` meets `box` anywhere.
bool LineMeets(std::span<const Point> points, const Box& box);

}  // namespace sprintova::plot
