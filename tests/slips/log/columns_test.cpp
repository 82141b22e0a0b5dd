#include "slips/log/columns.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_records.hpp"
#include "engine/timing_pairs.hpp"

namespace sprintova::slips {
namespace {

std::optional<std::string_view> KeyNamed(std::string_view header) {
  const std::optional<std::size_t> index = RecognisedIndex(header);
  if (!index) return std::nullopt;
  return kRecognisedColumns[*index].key;
}

struct NameCase {
  std::string_view header;
  std::optional<std::string_view> key;
};

const NameCase kNames[] = {
    {"60ft", "60ft"},
    {"60FT", "60ft"},
    {"  60 ft\t", "60ft"},
    {"\n1/4 mile\r\n", "1320ft"},  // a quoted name may hold line breaks
    {"330'", "330ft"},
    {"1/8", "660ft"},
    {"Eighth", "660ft"},
    {"1/8 Mile", "660ft"},
    {"1000ft", "1000ft"},
    {"1/4", "1320ft"},
    {"QUARTER", "1320ft"},
    {"ET", "1320ft"},
    {"1320", "1320ft"},
    {"mph", "1320mph"},
    {"1/4 mph", "1320mph"},
    {"1/8 mph", "660mph"},
    {"660MPH", "660mph"},
    // Not ours: carried through untouched.
    {"date", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"60 ft time", std::nullopt},
    {"6 0ft", std::nullopt},
    {"est_60ft", std::nullopt},
    {"60ft_mph", std::nullopt},
    {"1/8 mph trap", std::nullopt},
};

TEST(RecognisedColumns, HeadersMatchWithoutRegardToCaseOrSurroundingBlanks) {
  for (const NameCase& c : kNames) EXPECT_EQ(KeyNamed(c.header), c.key) << '"' << c.header << '"';
}

TEST(RecognisedColumns, EveryNameIsLowerCaseAndBelongsToOneColumn) {
  // A header cell is lowered before it meets a name: a name with a capital
  // letter would never match, and a name listed twice matches only its first.
  std::set<std::string_view> seen;
  for (const RecognisedColumn& column : kRecognisedColumns) {
    std::vector<std::string_view> names{column.key};
    for (std::string_view alias : column.aliases)
      if (!alias.empty()) names.push_back(alias);
    for (std::string_view name : names) {
      EXPECT_EQ(name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string_view::npos) << name;
      EXPECT_TRUE(seen.insert(name).second) << name << " is listed twice";
    }
  }
}

struct FigureCase {
  std::string_view key;
  float engine::RunEstimates::*estimate;
};

// A time is compared with the time at its mark, a trap speed with the trap.
const FigureCase kFigures[] = {
    {"60ft", &engine::RunEstimates::calcTime60},
    {"330ft", &engine::RunEstimates::calcTime330},
    {"660ft", &engine::RunEstimates::calcTime660},
    {"1000ft", &engine::RunEstimates::calcTime1000},
    {"1320ft", &engine::RunEstimates::calcTime1320},
    {"660mph", &engine::RunEstimates::trapMph660},
    {"1320mph", &engine::RunEstimates::trapMph1320},
};

TEST(RecognisedColumns, EachColumnMeetsItsEstimate) {
  ASSERT_EQ(std::size(kFigures), kRecognisedCount);
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    SCOPED_TRACE(kFigures[i].key);
    EXPECT_EQ(kRecognisedColumns[i].key, kFigures[i].key);
    EXPECT_EQ(EstimateOf(kRecognisedColumns[i]), kFigures[i].estimate);
  }
}

TEST(RecognisedColumns, APairsTimesAreTheElapsedTimesAtItsTwoMarks) {
  // Never the 1000 ft time, which no pair has, nor a trap speed at a mark.
  const std::vector<std::string_view> kTimes[] = {
      {"60ft", "330ft"}, {"60ft", "660ft"}, {"60ft", "1320ft"}, {"660ft", "1320ft"}};
  ASSERT_EQ(std::size(kTimes), std::size(engine::kTimingPairs));
  for (std::size_t p = 0; p < std::size(engine::kTimingPairs); ++p) {
    std::vector<std::string_view> times;
    for (std::size_t i = 0; i < kRecognisedCount; ++i)
      if (IsTimeOfPair(engine::kTimingPairs[p], i)) times.push_back(kRecognisedColumns[i].key);
    EXPECT_EQ(times, kTimes[p]) << engine::kTimingPairs[p].menuText;
  }
}

TEST(MatchHeader, FindsEachRecognisedColumnAndKeepsTheHeader) {
  const auto matched = MatchHeader({"date", "ET", "60'", "notes", "MPH"});
  const LogLayout& layout = std::get<LogLayout>(matched);
  EXPECT_EQ(layout.header, (std::vector<std::string>{"date", "ET", "60'", "notes", "MPH"}));
  EXPECT_EQ(layout.inputColumn[*RecognisedIndex("60ft")], 2u);
  EXPECT_EQ(layout.inputColumn[*RecognisedIndex("1320ft")], 1u);
  EXPECT_EQ(layout.inputColumn[*RecognisedIndex("1320mph")], 4u);
  EXPECT_FALSE(layout.inputColumn[*RecognisedIndex("660ft")]);
}

TEST(MatchHeader, RefusesTwoColumnsForOneFigure) {
  const auto matched = MatchHeader({"date", "et", "notes", "1320ft"});
  ASSERT_TRUE(std::holds_alternative<LayoutError>(matched));
  EXPECT_EQ(std::get<LayoutError>(matched).message,
            "column 2 \"et\" and column 4 \"1320ft\" both give 1320ft");
}

}  // namespace
}  // namespace sprintova::slips
