/*
 * Checks the geometry that keeps labels off lines, symbols and each other. SegmentMeets is tried
 * alone on one box; the FreeSpace tests first take up room on a 400 by 200 panel, then ask for a
 * label beside a symbol and test the box that comes back. What is to be avoided must be taken
 * before a label is placed.
 */
#include "plot/label_placement.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot/geometry.hpp"

namespace sprintova::plot {
namespace {

TEST(SegmentMeets, CrossingTouchingInsideAndOutside) {
  const Box box{10, 10, 20, 10};  // x 10..30, y 10..20
  struct Case {
    // The corner cases differ by where the segment passes x = 10: from (0, 20) to (10, 30) it is
    // at y = 30, outside the box, while from (0, 30) to (20, 10) it is at y = 20, on the corner.
    const char* what;
    Point a, b;
    bool meets;
  } const cases[] = {
      {"across", {0, 15}, {40, 15}, true},
      {"diagonally through", {0, 0}, {40, 30}, true},
      {"wholly inside", {12, 12}, {14, 14}, true},
      {"below the corner", {0, 20}, {10, 30}, false},
      {"through the corner", {0, 30}, {20, 10}, true},
      {"above", {0, 5}, {40, 5}, false},
      {"ending short", {0, 15}, {9, 15}, false},
      {"beside, upright", {31, 0}, {31, 40}, false},
      {"passing by the diagonal", {0, 12}, {8, 0}, false},
      {"a point inside", {20, 15}, {20, 15}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentMeets(c.a, c.b, box), c.meets) << c.what;
    // The order of the two ends must not matter.
    EXPECT_EQ(SegmentMeets(c.b, c.a, box), c.meets) << c.what << ", reversed";
  }
}

// A panel with a rising line through the symbol: the label goes where the
// line leaves room, just beside the symbol.
TEST(FreeSpace, ALabelBesideItsSymbolClearOfTheLine) {
  FreeSpace space({0, 0, 400, 200});
  std::vector<Point> line;
  for (int x = 0; x <= 400; x += 4) line.push_back({static_cast<double>(x), 200 - x / 2.0});
  space.TakeLine(line, 2);
  const Point symbol{200, 100};
  // The symbol's own square, 6 each way from its centre, matching the 6 given to PlaceBeside.
  space.Take({194, 94, 12, 12});
  const std::optional<Box> box = space.PlaceBeside(symbol, 6, 80, 13);
  ASSERT_TRUE(box);
  EXPECT_FALSE(LineMeets(line, Grown(*box, 1)));
  EXPECT_FALSE(Overlap(*box, {194, 94, 12, 12}));
  // Near: within a few pixels of the symbol's edge.
  const double dx = std::max({box->left - symbol.x, symbol.x - box->right(), 0.0});
  // On each axis the gap is 0 where the symbol's centre lies within the box's span.
  const double dy = std::max({box->top - symbol.y, symbol.y - box->bottom(), 0.0});
  EXPECT_LE(std::hypot(dx, dy), 6 + 5);
  // Taken: the next label of the symbol goes elsewhere.
  const std::optional<Box> second = space.PlaceBeside(symbol, 6, 80, 13);
  ASSERT_TRUE(second);
  EXPECT_FALSE(Overlap(*box, *second));
}

TEST(FreeSpace, AtTheEdgeTheLabelTurnsInward) {
  FreeSpace space({0, 0, 400, 200});
  // On the right the label would end past 396 + 80 = 476, off the panel.
  const std::optional<Box> box = space.PlaceBeside({396, 100}, 6, 80, 13);
  ASSERT_TRUE(box);
  EXPECT_LE(box->right(), 400);
  EXPECT_LT(box->right(), 396);
}

TEST(FreeSpace, NoRoomIsSaidAndTheLabelStaysOnThePanel) {
  FreeSpace space({0, 0, 400, 200});
  space.Take({0, 0, 400, 200});
  EXPECT_FALSE(space.PlaceBeside({200, 100}, 6, 80, 13));
  // With no free place, LabelBeside still gives a box on the panel, with the text whole and its
  // width unchanged.
  const Label label = LabelBeside(space, {396, 196}, 6, "1000 ft 10.519 s", TableAdvance);
  EXPECT_EQ(label.text, "1000 ft 10.519 s");
  EXPECT_TRUE(Inside(label.box, {0, 0, 400, 200}));
  EXPECT_DOUBLE_EQ(label.box.width, TextWidth(label.text, kLabelText, TableAdvance));
}

}  // namespace
}  // namespace sprintova::plot
