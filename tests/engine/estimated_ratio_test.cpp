/*
 * Checks the 1/4 mile time over the 1/8 mile time, compared as exact singles.
 */
#include "engine/estimated_ratio.hpp"

#include <gtest/gtest.h>

namespace sprintova::engine {
namespace {

TEST(EstimatedRatio, IsTheRatioOfTheEstimatedTimesRoundedToASingle) {
  RunEstimates estimates;
  estimates.calcTime660 = 6.41853f;
  estimates.calcTime1320 = 10.0f;
  EXPECT_EQ(EstimatedRatio(estimates), 0x1.8ed86p+0f);
}

// Without the 1/8 mile divisor the ratio is 0, not an infinity.
TEST(EstimatedRatio, IsZeroWhenTheEighthMileWasNeverReached) {
  RunEstimates estimates;
  estimates.calcTime1320 = 10.0f;
  EXPECT_EQ(EstimatedRatio(estimates), 0.0f);
}

}  // namespace
}  // namespace sprintova::engine
