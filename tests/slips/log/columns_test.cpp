/*
 * Checks how the names in a log's header are tied to the timing figures the program reads. A
 * single name is turned into an index in one table of recognised columns, and a bare finish time
 * or speed also depends on the track. A whole header is turned into a layout, or into a failure
 * when two columns give the same figure. That table index is what the layout, the estimates and
 * the pairs of figures all share, so the expectations listed by index here must stand in the
 * table's order.
 */
#include "slips/log/columns.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_records.hpp"
#include "engine/timing_pairs.hpp"

namespace sprintova::slips {
namespace {

// Turns a header name into its column's key, so that a failed test shows a name and not an index.
// A name that matches no column gives nullopt.
std::optional<std::string_view> KeyNamed(std::string_view header, Track track = Track::Quarter) {
  const std::optional<std::size_t> index = RecognisedIndex(header, track);
  if (!index) return std::nullopt;
  return kRecognisedColumns[*index].key;
}

struct NameCase {
  std::string_view header;
  // An empty key means that the name must match no column.
  std::optional<std::string_view> key;
  // Compared only where a key is expected, so rows without a key leave it false.
  bool kmh = false;
};

// These are read with the default track, the quarter, which is why a bare "et" is expected at
// 1320ft and a bare "MPH" at 1320mph.
const NameCase kNames[] = {
    {"60ft", "60ft"},
    {"60FT", "60ft"},
    {"  60 ft\t", "60ft"},
    {"\n1/4 mile\r\n", "1320ft"},  // a quoted name may hold line breaks
    {"1/8", "660ft"},
    {"Eighth", "660ft"},
    {"1/8 Mile", "660ft"},
    {"1000ft", "1000ft"},
    {"1/4", "1320ft"},
    {"QUARTER", "1320ft"},
    {"1320", "1320ft"},
    {"1/4 mph", "1320mph"},
    {"1/8 mph", "660mph"},
    {"660MPH", "660mph"},
    // A slip's own header: 60',330',660',660' MPH,1000',1320',1320' MPH.
    {"60'", "60ft"},
    {"330'", "330ft"},
    {"660'", "660ft"},
    {"660' MPH", "660mph"},
    {"1000'", "1000ft"},
    {"1320'", "1320ft"},
    {"1320' MPH", "1320mph"},
    // What racers and timing systems write, in any case and spacing.
    {"E/T", "1320ft"},
    {"et", "1320ft"},
    {"MPH", "1320mph"},
    {"Trap", "1320mph"},
    {"1/8 ET", "660ft"},
    {"1/8et", "660ft"},
    {"1/8 MPH", "660mph"},
    {"1/4 trap", "1320mph"},
    {"Sixty", "60ft"},
    {"ThreeThirty", "330ft"},
    {"three_thirty", "330ft"},
    {"Eighth_ET", "660ft"},
    {"eighth et", "660ft"},
    {"Eighth_MPH", "660mph"},
    {"Thousand", "1000ft"},
    {"Fourth_ET", "1320ft"},
    {"Fourth_MPH", "1320mph"},
    // The metre marks that equal the strip's.
    {"18.29 m", "60ft"},
    {"100.58m", "330ft"},
    {"201 m", "660ft"},
    {"304.8 M", "1000ft"},
    {"402m", "1320ft"},
    {"402 m mph", "1320mph"},
    // Speeds in km/h.
    {"1/4 km/h", "1320mph", true},
    {"1/8 KPH", "660mph", true},
    {"Fourth_KMH", "1320mph", true},
    {"km/h", "1320mph", true},
    {"201 m kph", "660mph", true},
    // Not ours: carried through untouched.
    {"date", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"60 ft time", std::nullopt},
    {"6-0ft", std::nullopt},
    {"est_60ft", std::nullopt},
    {"60ft_mph", std::nullopt},
    {"1/8 mph trap", std::nullopt},
    {"100 m", std::nullopt},  // no mark of the strip: 330 ft is 100.58 m
    {"1/4 ET km/h", std::nullopt},  // a time in km/h is no figure
};

TEST(RecognisedColumns, HeadersMatchWithoutRegardToCaseBlanksOrUnderscores) {
  for (const NameCase& c : kNames) {
    // The quotes make blank names such as "" and "   " visible in a failure's trace.
    SCOPED_TRACE('"' + std::string(c.header) + '"');
    EXPECT_EQ(KeyNamed(c.header), c.key);
    // The name read is dereferenced here, so names expected to match nothing are kept out.
    if (c.key) {
      EXPECT_EQ(ReadHeaderName(c.header)->kmh, c.kmh);
    }
  }
}

TEST(RecognisedColumns, TheTrackSaysWhereABareEtAndMphWereTimed) {
  struct TrackCase {
    Track track;
    std::optional<std::string_view> et, mph;
  };
  // No column holds a speed at 1000 ft, so on that track a bare mph names nothing, while a bare ET
  // still names the 1000 ft time.
  const TrackCase kTracks[] = {{Track::Quarter, "1320ft", "1320mph"},
                               {Track::Eighth, "660ft", "660mph"},
                               {Track::Thousand, "1000ft", std::nullopt}};
  for (const TrackCase& c : kTracks) {
    SCOPED_TRACE(TrackName(c.track));
    for (const char* et : {"ET", "E/T"}) EXPECT_EQ(KeyNamed(et, c.track), c.et);
    for (const char* mph : {"MPH", "trap"}) EXPECT_EQ(KeyNamed(mph, c.track), c.mph);
    // A name with its mark keeps it.
    EXPECT_EQ(KeyNamed("1/4 ET", c.track), "1320ft");
    EXPECT_EQ(KeyNamed("1/8 mph", c.track), "660mph");
    EXPECT_NE(RecognisedColumnList(c.track).find("E/T"), std::string::npos);
  }
}

TEST(RecognisedColumns, EveryNameBelongsToOneColumn) {
  // A name listed twice, or two that read alike once case, blanks and
  // underscores are set aside, would match only the first.
  std::set<std::string> seen;
  // Folds names so that two spellings can be compared: "Eighth_ET" and "eighth et" both become
  // "eighthet". The cast to unsigned char is needed because tolower is undefined for negative
  // values other than EOF.
  const auto normal = [](std::string_view name) {
    std::string text;
    for (char c : name)
      if (c != ' ' && c != '_') text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  for (const RecognisedColumn& column : kRecognisedColumns) {
    std::vector<std::string_view> names{column.key};
    // Empty aliases are skipped, since two of them would fold to the same text and count as a name
    // listed twice.
    for (std::string_view alias : column.aliases)
      if (!alias.empty()) names.push_back(alias);
    for (std::string_view name : names) {
      // insert gives false in second when the folded name is already in the set, whether it came
      // from this column or an earlier one.
      EXPECT_TRUE(seen.insert(normal(name)).second) << name << " is listed twice";
      EXPECT_EQ(RecognisedIndex(name), RecognisedIndex(column.key)) << name;
    }
  }
  // The track decides which mark these names mean, so none may also be a fixed name in the table.
  // The loop above must have filled the set first.
  for (std::string_view name : kFinishTimeNames) EXPECT_FALSE(seen.contains(normal(name)));
  for (std::string_view name : kFinishSpeedNames) EXPECT_FALSE(seen.contains(normal(name)));
}

TEST(MatchHeader, WarnsOnceOfEachColumnThatLooksLikeATimingFigureButNamesNone) {
  // A doubtful name gives a warning and not a failure, so a layout still comes back.
  const auto matched = MatchHeader(
      {"date", "60'", "100 m", "1/16 ET", "speed kph", "notes", "ET", "est_60ft", "err_1320ft",
       "fit_miss", "lane", "2nd 60ft"});
  const LogLayout& layout = *matched;
  // The whole list is compared, so a warning about "est_60ft", "fit_miss" or "2nd 60ft" would fail
  // the test too.
  EXPECT_EQ(layout.warnings,
            (std::vector<std::string>{
                "column 3 \"100 m\" looks like a timing figure but names none the program reads "
                "(--columns lists them); its cells are carried through",
                "column 4 \"1/16 ET\" looks like a timing figure but names none the program reads "
                "(--columns lists them); its cells are carried through",
                "column 5 \"speed kph\" looks like a timing figure but names none the program "
                "reads (--columns lists them); its cells are carried through"}));
}

TEST(MatchHeader, AKmhColumnBesideAnMphColumnForOneMarkNamesBoth) {
  const auto matched = MatchHeader({"ET", "1/4 mph", "1/4 km/h"});
  ASSERT_FALSE(matched.ok());
  EXPECT_EQ(matched.failure().message,
            "column 2 \"1/4 mph\" and column 3 \"1/4 km/h\" both give 1320mph");
  // With no mph column beside it, the km/h column fills the 1320mph place. The unit flag is found
  // by the table's index, not by the position in the header.
  const LogLayout metric = *MatchHeader({"ET", "1/4 km/h"});
  EXPECT_TRUE(metric.inKmh[*RecognisedIndex("1320mph")]);
  EXPECT_FALSE(metric.inKmh[*RecognisedIndex("1320ft")]);
}

struct FigureCase {
  std::string_view key;
  // A pointer to member names the field without needing a run, so two of them can be compared
  // directly.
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
  // The loop indexes kFigures up to kRecognisedCount, so a shorter list has to stop the test here.
  ASSERT_EQ(std::size(kFigures), kRecognisedCount);
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    SCOPED_TRACE(kFigures[i].key);
    EXPECT_EQ(kRecognisedColumns[i].key, kFigures[i].key);
    EXPECT_EQ(EstimateOf(kRecognisedColumns[i]), kFigures[i].estimate);
  }
}

TEST(RecognisedColumns, APairsFiguresAreItsTwoTimesOrItsTimeAndTrap) {
  // Never the 1000 ft time, which no pair has. The run passes through the
  // second of two times, and through the time of a time and trap.
  struct Figures {
    // In the table's order, because the loop below gathers them by rising index.
    std::vector<std::string_view> keys;
    std::string_view through, missed;
  };
  const Figures kPairFigures[] = {{{"60ft", "330ft"}, "330ft", "60ft"},
                              {{"60ft", "660ft"}, "660ft", "60ft"},
                              {{"60ft", "1320ft"}, "1320ft", "60ft"},
                              {{"660ft", "1320ft"}, "1320ft", "660ft"},
                              {{"1320ft", "1320mph"}, "1320ft", "1320mph"},
                              {{"660ft", "660mph"}, "660ft", "660mph"}};
  ASSERT_EQ(std::size(kPairFigures), LogPairs().size());
  for (std::size_t p = 0; p < LogPairs().size(); ++p) {
    const LogPair& pair = LogPairs()[p];
    std::vector<std::string_view> keys;
    // For the last pair this keeps indexes 2 and 5, 660ft and 660mph, and passes over 1000ft at
    // index 3.
    for (std::size_t i = 0; i < kRecognisedCount; ++i)
      if (IsColumnOfPair(pair, i)) keys.push_back(kRecognisedColumns[i].key);
    EXPECT_EQ(keys, kPairFigures[p].keys) << PairName(pair);
    EXPECT_EQ(kRecognisedColumns[ThroughColumnOf(pair)].key, kPairFigures[p].through);
    // The missed figure is the pair's other one: the nearer time of two times, or the speed of a
    // time and trap.
    EXPECT_EQ(kRecognisedColumns[MissedColumnOf(pair)].key, kPairFigures[p].missed);
  }
}

TEST(MatchHeader, FindsEachRecognisedColumnAndKeepsTheHeader) {
  const auto matched = MatchHeader({"date", "ET", "60'", "notes", "MPH"});
  const LogLayout& layout = *matched;
  EXPECT_EQ(layout.header, (std::vector<std::string>{"date", "ET", "60'", "notes", "MPH"}));
  // Positions count from 0, so "60'", third in the header, is at 2.
  EXPECT_EQ(layout.inputColumn[*RecognisedIndex("60ft")], 2u);
  EXPECT_EQ(layout.inputColumn[*RecognisedIndex("1320ft")], 1u);
  EXPECT_EQ(layout.inputColumn[*RecognisedIndex("1320mph")], 4u);
  // An absent figure is an empty optional, not 0, which here is the position of "date".
  EXPECT_FALSE(layout.inputColumn[*RecognisedIndex("660ft")]);
}

// The bare "et" reads as 1320ft and so clashes with the column of that name. The message counts
// columns from 1, so positions 1 and 3 are reported as 2 and 4.
TEST(MatchHeader, RefusesTwoColumnsForOneFigure) {
  const auto matched = MatchHeader({"date", "et", "notes", "1320ft"});
  ASSERT_FALSE(matched.ok());
  EXPECT_EQ(matched.failure().message,
            "column 2 \"et\" and column 4 \"1320ft\" both give 1320ft");
}

}  // namespace
}  // namespace sprintova::slips
