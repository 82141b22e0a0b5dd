#pragma once
// EXPECT_NEAR compares in double, so an extended argument silently loses
// exactly the digits that make it extended. This comparison stays extended,
// in this machine's long double, which holds every extended value.

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>

#include "extended_bits.hpp"

namespace sprintova::engine {

inline testing::AssertionResult ExtendedNear(const char* actualText, const char* expectedText,
                                             const char* toleranceText, Extended extended,
                                             long double expected, long double tolerance) {
  const long double actual = AsLongDouble(extended);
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
