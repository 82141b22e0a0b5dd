#include "plot/fixed_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace sprintova::plot {
namespace {

std::string Printf(double value, int decimals) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

TEST(FixedText, RoundsTheExactValueToNearestWithTiesToEven) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } const cases[] = {
      {0.125, 2, "0.12"},    {0.375, 2, "0.38"},     {2.5, 0, "2"},          {3.5, 0, "4"},
      {0.0625, 3, "0.062"},  {1.005, 2, "1.00"},     // 1.005 is 1.00499999999999989...
      {0.015, 2, "0.01"},    {0.025, 2, "0.03"},     // 0.0149999..., 0.0250000...01
      {-0.001, 2, "-0.00"},  {-0.0, 1, "-0.0"},      {0.0, 0, "0"},          {999.9996, 3, "1000.000"},
      {-1234.5678, 1, "-1234.6"}, {5e-324, 3, "0.000"}, {0x1p52 - 0.5, 1, "4503599627370495.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(FixedText(c.value, c.decimals), Printf(c.value, c.decimals)) << c.value;
  }
}

// Beyond what the integers take: more decimals, huge values, infinities.
TEST(FixedText, LeavesToPrintfWhatTheIntegersDoNotTake) {
  for (const double value : {0x1p52, 1e300, -1e20, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), 0.1})
    for (const int decimals : {0, 3, 6})
      EXPECT_EQ(FixedText(value, decimals), Printf(value, decimals)) << value << " " << decimals;
}

// The C library, which rounds the exact value, judges: random doubles of a
// picture's sizes, random bit patterns of every size the integers take, and
// the doubles next to ties of every decimal place.
TEST(FixedText, IsPrintfsTextForEveryKindOfDouble) {
  std::mt19937_64 random(26);
  std::uniform_real_distribution<double> coordinate(-3000, 3000);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 100000; ++i) {
    const int decimals = i % 4;
    const double near = coordinate(random);
    double pattern = 0;
    do {
      pattern = std::bit_cast<double>(bits(random));
    } while (!(std::fabs(pattern) < 0x1p52));
    const double tie = (std::round(near * 200) / 2 + 0.5) / std::pow(10.0, decimals);
    for (const double value : {near, pattern, tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e9)})
      ASSERT_EQ(FixedText(value, decimals), Printf(value, decimals)) << value << " " << decimals;
  }
}

}  // namespace
}  // namespace sprintova::plot
