#pragma once
// EXPECT_NEAR compares in double, so a long double argument silently loses
// exactly the digits that make it extended. This comparison stays extended.

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>

namespace sprintova::engine {

inline testing::AssertionResult ExtendedNear(const char* actualText, const char* expectedText,
                                             const char* toleranceText, long double actual,
                                             long double expected, long double tolerance) {
  const long double difference = fabsl(actual - expected);
  if (difference <= tolerance) return testing::AssertionSuccess();
  std::ostringstream message;
  message << std::setprecision(21) << actualText << " is " << actual << ", " << expectedText
          << " is " << expected << ": they differ by " << difference << ", more than "
          << toleranceText << " (" << tolerance << ")";
  return testing::AssertionFailure() << message.str();
}

}  // namespace sprintova::engine

#define EXPECT_EXTENDED_NEAR(actual, expected, tolerance) \
  EXPECT_PRED_FORMAT3(::sprintova::engine::ExtendedNear, actual, expected, tolerance)
