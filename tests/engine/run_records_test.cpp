#include <gtest/gtest.h>

#include "engine/estimate_fields.hpp"

namespace sprintova::engine {
namespace {

TEST(ResetEstimates, ClearsTimesFromRestAndTrapsOnly) {
  RunEstimates e{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ResetEstimates(e);

  for (float reset : {e.timeTo15, e.timeTo30, e.timeTo45, e.timeTo60, e.timeTo75, e.timeTo90,
                      e.timeTo100, e.timeTo110, e.timeTo125, e.timeTo140, e.trapMph660,
                      e.trapMph1320}) {
    EXPECT_EQ(reset, 0.0f);
  }
  // The figures at the distances and the G at 60 mph carry over, so that a
  // mark the next run does not reach shows the previous run's figure.
  for (float kept : {e.calcTime60, e.instantMph60, e.calcTime330, e.instantMph330, e.calcTime660,
                     e.instantMph660, e.calcTime1000, e.instantMph1000, e.calcTime1320,
                     e.instantMph1320, e.gForceAt60}) {
    EXPECT_EQ(kept, 1.0f);
  }
}

}  // namespace
}  // namespace sprintova::engine
