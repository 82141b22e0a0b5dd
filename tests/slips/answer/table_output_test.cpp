#include "slips/answer/table_output.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "slips/rows/pair_choice.hpp"
#include "slips/quote_text.hpp"

namespace sprintova::slips {
namespace {

using Cells = std::vector<std::string>;

class Table : public ::testing::Test {
 protected:
  void Header(std::vector<std::string> header) {
    layout = *MatchHeader(std::move(header));
  }
  RowResult Row(const Cells& cells, const char* pair = "auto",
                CheckSet checks = CheckSet::Dialogue) {
    return EstimateRow(layout, cells, PairNamed(pair), *run, checks);
  }
  std::string Text(std::size_t width, const std::vector<Cells>& rows) {
    const TableLayout table = LayTable(layout, rows.size(), width);
    std::string out;
    AppendTableHeader(out, table);
    for (std::size_t i = 0; i < rows.size(); ++i)
      AppendTableRow(out, table, i + 1, rows[i], Row(rows[i]));
    return out;
  }
  LogLayout layout;
  std::unique_ptr<engine::SimulatedRun> run = std::make_unique<engine::SimulatedRun>();
};

// The README's sample log, with a tire-shaking pass.
const std::vector<std::string> kSampleHeader = {"date", "track", "60ft", "1/8", "1/8 mph",
                                                "ET",   "mph",   "notes"};
const std::vector<Cells> kSampleRows = {
    {"2024-05-04", "Santa Pod", "1.85", "8.05", "86.1", "12.60", "107.2", "lane 2"},
    {"2024-05-04", "Santa Pod", "0.98", "", "", "10.00", "", "fast launch?"},
    {"2024-05-11", "York", "", "", "", "12.87", "106.6", "ET only"},
    {"2024-05-11", "York", "1.9x", "", "", "13.10", "", "typo"},
    {"2024-05-12", "York", "2.105", "9.3", "", "14.5", "", "tire shake"},
};

TEST_F(Table, LeadsWithTheLogsNamesAndGivesEstimateSlipAndErrorAtEachMark) {
  Header(kSampleHeader);
  EXPECT_EQ(
      Text(0, kSampleRows),
      "row date         track        pair         status           60ft   330ft     1/8  1000ft"
      "     1/4  1/8mph  1/4mph       miss\n"
      "  1 2024-05-04   Santa Pod    660-1320     estimated est   1.848   5.192   8.049  10.519"
      "  12.600   85.95  108.58   -0.001 s\n"
      "                                                     slip  1.850           8.050        "
      "  12.600   86.10  107.20\n"
      "                                                     err  -0.002                      "
      "             -0.15   +1.38\n"
      "  2 2024-05-04   Santa Pod    60-1320      refused   60-1320: 60 ft window: 60 ft time "
      "0.98 s is outside 1 to 3 s\n"
      "  3 2024-05-11   York         1320-1320mph estimated est   1.899   5.319   8.235  10.751"
      "  12.870   84.39  106.62  +0.02 mph\n"
      "                                                     slip                               "
      "  12.870          106.60\n"
      "  4 2024-05-11   York                      bad input column \"60ft\": \"1.9x\" is not a "
      "number\n"
      "  5 2024-05-12   York         660-1320     estimated est   2.153   6.016   9.299  12.125"
      "  14.500   74.66   95.36   -0.001 s\n"
      "                                                     slip  2.105           9.300        "
      "  14.500\n"
      "                                                     err  +0.048\n");
}

// On each terminal width, header included, no line is wider than the
// terminal; where it is wide enough, the lead shares its line with the
// figures, else it stands alone above them.
TEST_F(Table, KeepsToTheTerminalsWidth) {
  Header(kSampleHeader);
  struct WidthCase {
    std::size_t width;
    bool leadAlone;
  };
  for (const WidthCase c : {WidthCase{80, true}, WidthCase{100, true}, WidthCase{132, false}}) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(LayTable(layout, 5, c.width).leadAlone, c.leadAlone);
    const std::string text = Text(c.width, kSampleRows);
    std::istringstream lines(text);
    std::size_t widest = 0;
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(ColumnsOf(line), c.width) << line;
      widest = std::max(widest, ColumnsOf(line));
    }
    EXPECT_GT(widest, c.width - 20);  // the room is used
    EXPECT_NE(text.find("Santa Pod"), std::string::npos);
    EXPECT_NE(text.find("slip  1.850"), std::string::npos);
  }
  EXPECT_EQ(Text(80, {kSampleRows[1]}),
            "row date         track        pair         status\n"
            "           60ft   330ft     1/8  1000ft     1/4  1/8mph  1/4mph       miss\n"
            "  1 2024-05-04   Santa Pod    60-1320      refused   60-1320: 60 ft window: 6...\n");
}

TEST_F(Table, WithoutNameColumnsTheFirstTextColumnLeads) {
  Header({"60ft", "pass", "ET", "class"});
  EXPECT_EQ(LayTable(layout, 1, 0).nameColumns, (std::vector<std::size_t>{3}));
  Header({"60ft", "pass", "ET"});
  EXPECT_EQ(LayTable(layout, 1, 0).nameColumns, (std::vector<std::size_t>{1}));
  Header({"60ft", "ET"});
  EXPECT_TRUE(LayTable(layout, 1, 0).nameColumns.empty());
  // A name is shown by the rule for outside text, and cut.
  Header({"driver", "60ft", "ET"});
  const std::string text =
      Text(0, {{"Ann\nLongname-Smythe", "1.50", "10.00"}, {"Bo", "1.50", "10.00"}});
  EXPECT_NE(text.find("  1 Ann\\nLong... 60-1320"), std::string::npos) << text;
  EXPECT_NE(text.find("  2 Bo           60-1320"), std::string::npos) << text;
}

TEST_F(Table, MarksALargeErrorAndWritesNoMinusZero) {
  Header({"60ft", "1/8", "ET", "mph"});
  // A tire-shaking launch: the 60 ft time far above what the rest of the
  // pass calls for.
  const std::string shake = Text(0, {{"2.0", "9.2", "13.5", "104"}});
  EXPECT_NE(shake.find("err  +0.563!"), std::string::npos) << shake;
  // The 1/4 mile trap 14.73 mph high, more than 5 % of 104 mph.
  EXPECT_NE(shake.find(" +14.73!\n"), std::string::npos) << shake;
  // A miss of -0.00048 s rounds to 0, and is written so.
  const std::string miss = Text(0, {{"", "8.05", "12.5", ""}});
  EXPECT_NE(miss.find("    0.000 s\n"), std::string::npos) << miss;
  EXPECT_EQ(miss.find("-0.000"), std::string::npos) << miss;
  EXPECT_TRUE(IsLargeError(Measure::ElapsedTime, -0.101f, 2.0f));
  EXPECT_FALSE(IsLargeError(Measure::ElapsedTime, 0.1f, 2.0f));
  EXPECT_TRUE(IsLargeError(Measure::TrapSpeed, 5.1f, 100.0f));
  EXPECT_FALSE(IsLargeError(Measure::TrapSpeed, -9.0f, 250.0f));
}

TEST_F(Table, ACellThatCouldControlTheTerminalIsShownByTheRuleForOutsideText) {
  Header({"60ft", "ET"});
  // C1 as UTF-8 and as a raw byte, a bidirectional override, an escape.
  const Cells cells = {"1.9\xc2\x9b\x9b\xe2\x80\xae\x1b[2J", "13.10"};
  RowResult row = Row(cells);
  const TableLayout table = LayTable(layout, 1, 0);
  std::string out;
  AppendTableRow(out, table, 1, cells, row);
  EXPECT_EQ(out,
            "  1              bad input column \"60ft\": \"1.9\\u009b\\x9b\\u202e\\x1b[2J\" is not "
            "a number\n");
  // Whatever else a note holds of the log's is shown by the same rule.
  row.note = "from the log: \xe2\x81\xa6\r";
  out.clear();
  AppendTableRow(out, table, 1, cells, row);
  EXPECT_EQ(out, "  1              bad input from the log: \\u2066\\r\n");
}

TEST_F(Table, TheRowNumbersTakeAsManyColumnsAsTheLastOne) {
  Header({"60ft", "ET"});
  const TableLayout table = LayTable(layout, 12345, 0);
  std::string out;
  AppendTableHeader(out, table);
  AppendTableRow(out, table, 1, Cells{"1.50", "10.00"}, Row({"1.50", "10.00"}));
  EXPECT_EQ(out.substr(0, 16), "  row pair      ");
  EXPECT_EQ(out.substr(out.find('\n') + 1, 16), "    1 60-1320   ");
}

TEST_F(Table, AFigureTheRunNeverReachesIsBlankAndANoteFollowsTheFigures) {
  Header({"60ft", "ET"});
  // A 1/4 mile in 250 s: the 200 s of the stepped run end before the mark.
  const RowResult slow = Row({"2.9", "250"}, "60-1320");
  ASSERT_FALSE(slow.note.empty());
  const TableLayout table = LayTable(layout, 1, 0);
  std::string out;
  AppendTableRow(out, table, 1, Cells{"2.9", "250"}, slow);
  EXPECT_EQ(out,
            // Times over 100 s, as no pass has, push the columns after them along.
            "  1 60-1320      estimated est  45.289  115.980  170.239                    4.66"
            "         +42.389 s!\n"
            "                           slip  2.900                          250.000\n"
            "                           " +
                slow.note + "\n");
  // A 1/4 mile in 65,535 s passes no mark: the note stands in the figures' place.
  const RowResult crawl = Row({"1.5", "65535"}, "60-1320");
  ASSERT_TRUE(crawl.calculation.written.none());
  std::string none;
  AppendTableRow(none, table, 1, Cells{"1.5", "65535"}, crawl);
  EXPECT_EQ(none, "  1 60-1320      estimated " + crawl.note + "\n");
}

}  // namespace
}  // namespace sprintova::slips
