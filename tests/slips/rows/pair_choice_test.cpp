/*
 * Pins the names of the timing pairs, the lookup from a name back to its pair, and the order in
 * which the automatic choice tries them.
 */
#include "slips/rows/pair_choice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprintova::slips {
namespace {

TEST(PairChoice, NamesEachPairByTheFeetOfItsMarks) {
  std::vector<std::string> names;
  for (const LogPair& pair : LogPairs()) {
    names.push_back(PairName(pair));
    // The address is compared, so the lookup must return the table's own entry and not a copy.
    EXPECT_EQ(PairNamed(PairName(pair)), &pair);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"60-330", "60-660", "60-1320", "660-1320",
                                             "1320-1320mph", "660-660mph"}));
  for (const engine::TimingPair& times : engine::kTimingPairs)
    EXPECT_EQ(LogPairOf(times).times, &times);
  // Names match exactly: reversed feet or a trailing space give null, the same answer as auto.
  for (const char* other :
       {"auto", "", "60-1000", "1320-660", "60-1320 ", "1320mph", "660-1320mph", "1320-1320"})
    EXPECT_EQ(PairNamed(other), nullptr) << other;
}

TEST(PairChoice, AutoTriesTheEighthAndQuarterMileFirstAndATimeWithItsTrapAfterEveryTwoTimes) {
  std::vector<std::string> order;
  for (const LogPair* pair : AutoPairOrder()) order.push_back(PairName(*pair));
  EXPECT_EQ(order, (std::vector<std::string>{"660-1320", "60-1320", "60-660", "60-330",
                                             "1320-1320mph", "660-660mph"}));
}

}  // namespace
}  // namespace sprintova::slips
