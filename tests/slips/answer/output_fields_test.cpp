/*
 * Checks pieces the answer's formats build on: the text of a number, the choice of error columns
 * and the numbering of names already taken. Numbers are tested both ways, to text and back. Names
 * are drawn in turn from one shared set, so the order of those asks matters.
 */
#include "slips/answer/output_fields.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {
namespace {

struct TextCase {
  float value;
  const char* text;
};

const TextCase kTexts[] = {
    {1.5f, "1.5"},
    {10.0f, "10"},
    {0.1f, "0.1"},  // the single nearest 0.1, not its 0.100000001... digits
    {-0.0117f, "-0.0117"},
    {1e-5f, "1e-05"},
    {0.0f, "0"},
    {std::bit_cast<float>(0x3FC01794u), "1.5007195"},
    {std::bit_cast<float>(0x3FB9999Au), "1.45"},
    {std::numeric_limits<float>::max(), "3.4028235e+38"},
    {std::numeric_limits<float>::denorm_min(), "1e-45"},
};

TEST(NumberText, IsTheShortestTextThatReadsBackAsTheSameSingle) {
  for (const TextCase& c : kTexts) {
    EXPECT_EQ(NumberText(c.value), c.text);
    // Bits are compared because == would let -0 pass for 0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::strtof(c.text, nullptr)),
              std::bit_cast<std::uint32_t>(c.value))
        << c.text;
  }
}

TEST(ErrorColumns, AFixedPairLeavesOutTheErrorColumnsOfTheTwoFiguresItsFitIsMadeTo) {
  const LogLayout layout = *MatchHeader({"60ft", "330ft", "1/8", "1/4", "mph"});
  const auto names = [&](const char* pair) {
    std::vector<std::string> all;
    for (std::size_t i : ErrorColumns(layout, PairNamed(pair))) all.push_back(ErrorColumnName(i));
    return all;
  };
  // Of the five measured figures, 660-1320 takes out the 1/8 and 1/4 mile times and leaves three.
  EXPECT_EQ(names("660-1320"), (std::vector<std::string>{"err_60ft", "err_330ft", "err_1320mph"}));
  EXPECT_EQ(names("1320-1320mph"),
            (std::vector<std::string>{"err_60ft", "err_330ft", "err_660ft"}));
}

// Numbered names asked for in turn: each the first free one from its own
// start, whatever was asked before, so that what is remembered of numbers
// taken never skips a free one.
TEST(UntakenName, GivesTheFirstFreeNumberFromItsStart) {
  struct Ask {
    const char* name;
    std::size_t first;
    const char* gives;
  };
  TakenNames taken({"a", "a#2", "a#3", "a#7", "b_2"});
  // Each name given counts as taken for the next ask: from 3, the earlier answers 4, 5 and 6 are
  // passed along with 3 and 7, so a#8 comes out. After a#20, 9 is still free. The bare b is free
  // too, but only numbered names are given.
  const Ask kAsks[] = {
      {"a", 2, "a#4"}, {"a", 2, "a#5"}, {"a", 6, "a#6"}, {"a", 3, "a#8"},
      {"a", 1, "a#1"}, {"a", 20, "a#20"}, {"a", 9, "a#9"}, {"b", 2, "b_3"},
  };
  for (const Ask& ask : kAsks) {
    SCOPED_TRACE(std::string(ask.name) + " from " + std::to_string(ask.first));
    EXPECT_EQ(UntakenName(taken, ask.name, ask.name[0] == 'b' ? "_" : "#", ask.first), ask.gives);
    EXPECT_TRUE(taken.Contains(ask.gives));
  }
}

}  // namespace
}  // namespace sprintova::slips
