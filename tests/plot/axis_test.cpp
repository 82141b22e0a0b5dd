#include "plot/axis.hpp"

#include <gtest/gtest.h>

namespace sprintova::plot {
namespace {

TEST(RoundAxis, StepsOfOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double high;
    int count;
    bool endOnTick;
    double step, end;
    std::size_t ticks;
  } const cases[] = {
      {1390, 5, true, 500, 1500, 4}, {138.9, 5, true, 50, 150, 4},
      {10.6, 8, false, 2, 10.6, 6},  {0.9, 5, true, 0.2, 1.0, 6},
      {200, 8, false, 50, 200, 5},   {0, 5, true, 0.2, 1.0, 6},  // no data: 0 to 1
  };
  for (const Case& c : cases) {
    const Axis axis = RoundAxis(c.high, c.count, c.endOnTick);
    EXPECT_DOUBLE_EQ(axis.step, c.step) << c.high;
    EXPECT_NEAR(axis.high, c.end, 1e-9) << c.high;
    EXPECT_EQ(axis.ticks.size(), c.ticks) << c.high;
    EXPECT_EQ(axis.ticks.front(), 0.0) << c.high;
    EXPECT_LE(axis.ticks.back(), axis.high + 1e-9) << c.high;
  }
}

TEST(TickLabel, NoMoreDecimalsThanTheStepNeeds) {
  EXPECT_EQ(TickLabel(600, 200), "600");
  EXPECT_EQ(TickLabel(2.5, 0.5), "2.5");
  EXPECT_EQ(TickLabel(0.4, 0.2), "0.4");
  EXPECT_EQ(TickLabel(0, 0.25), "0.00");
  // Below 0 with a true minus sign, as the labels write errors; none on a
  // tick that rounds to 0.
  EXPECT_EQ(TickLabel(-0.05, 0.05), "\u22120.05");
  EXPECT_EQ(TickLabel(-0.001, 0.05), "0.00");
}

}  // namespace
}  // namespace sprintova::plot
