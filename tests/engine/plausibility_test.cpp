/*
 * Checks which entered times count as plausible. Choices 1 to 3 are judged by the 60 ft time
 * alone, from 1.00 to 3.00 s, and choice 4 by its 1/4 mile time over its 1/8 mile time, from 1.45
 * to 1.65; both ends belong to the range.
 */
#include "engine/plausibility.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace sprintova::engine {
namespace {

TEST(TimesArePlausible, RangesAreClosed) {
  struct {
    std::int16_t choice;
    // There is no 330 ft column: choice 1 is judged without that time, which stays at its default.
    float time60, time660, time1320;
    bool plausible;
  } const cases[] = {
      {1, 1.00f, 0, 0, true},        {1, 3.00f, 0, 0, true},       {1, 0.99f, 0, 0, false},
      {1, 3.01f, 0, 0, false},       {2, 1.00f, 0, 0, true},       {3, 3.01f, 0, 0, false},
      {3, 2.0f, 0, 1.0f, true},  // the second time is not compared with the first
      {4, 0, 10.00f, 14.50f, true},  {4, 0, 10.00f, 16.50f, true}, {4, 0, 10.00f, 14.49f, false},
      {4, 0, 10.00f, 16.51f, false}, {4, 0, 10.0f, 12.0f, false},  {4, 0, 0.0f, 12.0f, false},
  };
  for (const auto& c : cases) {
    EnteredTimes times;
    times.time60 = c.time60;
    times.time660 = c.time660;
    times.time1320 = c.time1320;
    EXPECT_EQ(TimesArePlausible(*PairOfChoice(c.choice), times), c.plausible)
        << "choice " << c.choice << ": " << c.time60 << " " << c.time660 << " " << c.time1320;
  }
}

// A refusal says which range the pair missed.
TEST(JudgeTimes, NamesTheRangeMissed) {
  EXPECT_EQ(JudgeTimes(*PairOfChoice(2), {.time60 = 0.99f, .time660 = 6.0f}),
            Plausibility::SixtyFootOutOfRange);
  EXPECT_EQ(JudgeTimes(*PairOfChoice(4), {.time660 = 10.0f, .time1320 = 12.0f}),
            Plausibility::RatioOutOfRange);
  // A 1/8 mile time of 0 cannot serve as divisor; it is reported as a missed ratio range.
  EXPECT_EQ(JudgeTimes(*PairOfChoice(4), {.time660 = 0.0f, .time1320 = 12.0f}),
            Plausibility::RatioOutOfRange);
  EXPECT_EQ(JudgeTimes(*PairOfChoice(1), {.time60 = 1.5f, .time330 = 4.0f}),
            Plausibility::Plausible);
}

}  // namespace
}  // namespace sprintova::engine
