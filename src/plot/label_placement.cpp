#include "plot/label_placement.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sprintova::plot {

namespace {

// What is kept clear round a label, in pixels.
constexpr double kClearance = 1;

// Gaps between a symbol and its label that are tried, nearest first.
constexpr double kGaps[] = {2, 5, 9, 14, 20, 28, 38};

// Directions round a symbol, in the order tried at each gap (degrees, y
// downwards): below right, above left, right, left, below, above, and the
// directions between.
constexpr double kDirections[] = {45,   225,   0,     180,   90,    270,   22.5, 202.5,
                                  67.5, 247.5, 337.5, 157.5, 112.5, 292.5, 315,  135};

// The box of `width` by `height` in direction `degrees` from `anchor`, the
// nearest point of it `distance` away.
Box BoxToward(Point anchor, double degrees, double distance, double width, double height) {
  const double angle = degrees * 3.14159265358979323846 / 180;
  const double dx = std::cos(angle), dy = std::sin(angle);
  const double a = std::fabs(dx) < 1e-12 ? 0 : std::fabs(dx);
  const double b = std::fabs(dy) < 1e-12 ? 0 : std::fabs(dy);
  const double halfWidth = width / 2, halfHeight = height / 2;
  // How far the box's centre goes along the direction: its nearest point
  // is then on a side facing the anchor, or at a corner.
  double along;
  if (a > 0 && b * (distance + halfWidth) / a <= halfHeight) {
    along = (distance + halfWidth) / a;
  } else if (b > 0 && a * (distance + halfHeight) / b <= halfWidth) {
    along = (distance + halfHeight) / b;
  } else {
    // (a k - w)^2 + (b k - h)^2 = d^2, the larger root, with a^2 + b^2 = 1.
    const double p = a * halfWidth + b * halfHeight;
    const double q = halfWidth * halfWidth + halfHeight * halfHeight - distance * distance;
    along = p + std::sqrt(std::max(0.0, p * p - q));
  }
  const double centreX = anchor.x + dx * along, centreY = anchor.y + dy * along;
  return {centreX - halfWidth, centreY - halfHeight, width, height};
}

}  // namespace

void FreeSpace::TakeLine(std::vector<Point> points, double width) {
  lines_.push_back({std::move(points), width / 2});
}

bool FreeSpace::MeetsLine(const Line& line, const Box& box) const {
  const Box kept = Grown(box, line.halfWidth + kClearance);
  const std::vector<Point>& points = line.points;
  if (points.empty()) return false;
  // Only the segments that reach over the box's left edge and start before
  // its right one can meet it.
  auto from = std::lower_bound(points.begin(), points.end(), kept.left,
                               [](const Point& p, double x) { return p.x < x; });
  if (from != points.begin()) --from;
  for (auto at = from; at != points.end() && at->x <= kept.right(); ++at) {
    const auto next = std::next(at);
    if (SegmentMeets(*at, next == points.end() ? *at : *next, kept)) return true;
  }
  return false;
}

bool FreeSpace::IsFree(const Box& box) const {
  if (!Inside(box, bounds_)) return false;
  const Box kept = Grown(box, kClearance);
  if (std::any_of(boxes_.begin(), boxes_.end(), [&](const Box& b) { return Overlap(b, kept); }))
    return false;
  return std::none_of(lines_.begin(), lines_.end(),
                      [&](const Line& line) { return MeetsLine(line, box); });
}

std::optional<Box> FreeSpace::PlaceBeside(Point anchor, double radius, double width,
                                          double height) {
  for (double gap : kGaps)
    for (double direction : kDirections) {
      const Box box = BoxToward(anchor, direction, radius + gap, width, height);
      if (!IsFree(box)) continue;
      Take(box);
      return box;
    }
  return std::nullopt;
}

Label LabelBeside(FreeSpace& space, Point anchor, double radius, std::string text,
                  Advances advances, TextStyle style) {
  const double width = TextWidth(text, style, advances), height = TextHeight(style);
  if (std::optional<Box> box = space.PlaceBeside(anchor, radius, width, height))
    return {std::move(text), *box, style};
  const Box& bounds = space.bounds();
  Box box{anchor.x + radius + kGaps[0], anchor.y - height / 2, width, height};
  box.left = std::max(bounds.left, std::min(box.left, bounds.right() - width));
  box.top = std::max(bounds.top, std::min(box.top, bounds.bottom() - height));
  space.Take(box);
  return {std::move(text), box, style};
}

}  // namespace sprintova::plot
