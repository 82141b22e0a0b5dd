#include "plot/geometry.hpp"

#include <algorithm>

namespace sprintova::plot {

Box Grown(const Box& box, double by) {
  return {box.left - by, box.top - by, box.width + 2 * by, box.height + 2 * by};
}

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

bool SegmentMeets(Point a, Point b, const Box& box) {
  // The part of the segment a + s (b - a), s in [0, 1], that lies between
  // each pair of the box's edges: the segment meets the box when the parts
  // have some s in common.
  double first = 0, last = 1;
  const auto clip = [&](double start, double change, double low, double high) {
    if (change == 0) return start >= low && start <= high;
    double enter = (low - start) / change, leave = (high - start) / change;
    if (enter > leave) std::swap(enter, leave);
    first = std::max(first, enter);
    last = std::min(last, leave);
    return first <= last;
  };
  return clip(a.x, b.x - a.x, box.left, box.right()) && clip(a.y, b.y - a.y, box.top, box.bottom());
}

bool LineMeets(std::span<const Point> points, const Box& box) {
  if (points.size() == 1) return SegmentMeets(points[0], points[0], box);
  for (std::size_t i = 1; i < points.size(); ++i)
    if (SegmentMeets(points[i - 1], points[i], box)) return true;
  return false;
}

}  // namespace sprintova::plot
