#include "slips/rows/pair_choice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprintova::slips {
namespace {

TEST(PairChoice, NamesEachPairByTheFeetOfItsMarks) {
  std::vector<std::string> names;
  for (const engine::TimingPair& pair : engine::kTimingPairs) {
    names.push_back(PairName(pair));
    EXPECT_EQ(PairNamed(PairName(pair)), &pair);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"60-330", "60-660", "60-1320", "660-1320"}));
  for (const char* other : {"auto", "", "60-1000", "1320-660", "60-1320 "})
    EXPECT_EQ(PairNamed(other), nullptr) << other;
}

TEST(PairChoice, AutoTriesTheEighthAndQuarterMileFirstAndTheShortestLast) {
  std::vector<std::string> order;
  for (const engine::TimingPair* pair : AutoPairOrder()) order.push_back(PairName(*pair));
  EXPECT_EQ(order, (std::vector<std::string>{"660-1320", "60-1320", "60-660", "60-330"}));
}

}  // namespace
}  // namespace sprintova::slips
