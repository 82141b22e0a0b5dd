/*
 * Pins down how values and errors are written beside the marks: seconds with three decimals, mph
 * with one, and errors with a sign.
 */
#include "plot/label_text.hpp"

#include <gtest/gtest.h>

namespace sprintova::plot {
namespace {

TEST(LabelText, TimesToTheThousandthAndSpeedsToTheTenth) {
  EXPECT_EQ(ValueText(1.8480861, Unit::Seconds), "1.848 s");
  EXPECT_EQ(ValueText(10, Unit::Seconds), "10.000 s");
  EXPECT_EQ(ValueText(218.42563, Unit::Mph), "218.4 mph");
}

TEST(LabelText, ErrorsWithATrueMinusOrAPlusAndNoSignForNothing) {
  // The sign is settled after rounding: -0.0469 mph rounds to 0.0 and so gets no minus, while
  // 10.455 mph becomes +10.5.
  struct Case {
    double value;
    Unit unit;
    const char* text;
  } const cases[] = {
      {0.022494256, Unit::Seconds, "+0.022 s"}, {-0.022494256, Unit::Seconds, "\u22120.022 s"},
      {10.455399, Unit::Mph, "+10.5 mph"},      {-3.6931305, Unit::Mph, "\u22123.7 mph"},
      {-0.046905518, Unit::Mph, "0.0 mph"},  // rounds to nothing
      {0.0004, Unit::Seconds, "0.000 s"},
  };
  for (const Case& c : cases) EXPECT_EQ(SignedText(c.value, c.unit), c.text) << c.value;
}

}  // namespace
}  // namespace sprintova::plot
