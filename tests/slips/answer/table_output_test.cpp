#include "slips/answer/table_output.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {
namespace {

const std::vector<std::string> kHeader = {"60ft", "330ft", "1/8", "1/4", "1/8 mph", "mph"};

class Table : public ::testing::Test {
 protected:
  RowResult Row(std::vector<std::string> cells, const char* pair = "auto",
                CheckSet checks = CheckSet::Dialogue) {
    return EstimateRow(layout, cells, PairNamed(pair), *run, checks);
  }
  std::string Text(const TableLayout& table, const std::vector<RowResult>& rows) {
    std::string out;
    AppendTableHeader(out, table);
    for (std::size_t i = 0; i < rows.size(); ++i) AppendTableRow(out, table, i + 1, rows[i]);
    return out;
  }
  LogLayout layout = std::get<LogLayout>(MatchHeader(kHeader));
  std::unique_ptr<engine::SimulatedRun> run = std::make_unique<engine::SimulatedRun>();
};

TEST_F(Table, AlignsEachFigureUnderItsHeadingRoundedAsASlipPrintsIt) {
  const std::vector<RowResult> rows = {
      Row({"1.50", "", "", "10.00", "", ""}),
      Row({"0.98", "", "", "10.00", "", ""}),
      Row({"", "", "", "12.87", "", "106.6"}),
      Row({"1.9x", "", "", "13.10", "", ""}),
  };
  EXPECT_EQ(
      Text(LayTable(4, 0), rows),
      "row pair     status      60ft  330ft    1/8 1000ft    1/4 1/8mph 1/4mph   miss note\n"
      "  1 60-1320  estimated  1.501  4.163  6.419  8.363 10.000 109.29 138.15 +0.001\n"
      "  2 60-1320  refused   60-1320: 60 ft window: 60 ft time 0.98 s is outside 1 to 3 s\n"
      "  3          missing   660-1320: no 1/8 mile time; 60-1320: no 60 ft time; 60-660: no 60 "
      "ft and 1/8 mile times; 60-330: no 60 ft and 330 ft times\n"
      "  4          bad input column \"60ft\": \"1.9x\" is not a number\n");
}

TEST_F(Table, TheRowNumbersTakeAsManyColumnsAsTheLastOne) {
  const std::string text = Text(LayTable(12345, 0), {Row({"1.50", "", "", "10.00", "", ""})});
  EXPECT_EQ(text.substr(0, text.find('\n')).substr(0, 16), "  row pair     s");
  EXPECT_EQ(text.substr(text.find('\n') + 1, 16), "    1 60-1320  e");
}

TEST_F(Table, NotesAreCutToTheTerminalsWidth) {
  const RowResult missing = Row({"", "", "", "12.87", "", ""});
  std::string out;
  AppendTableRow(out, LayTable(9, 60), 1, missing);
  EXPECT_EQ(out, "  1          missing   660-1320: no 1/8 mile time; 60-132...\n");
  EXPECT_EQ(out.size(), 60u + 1);
}

TEST_F(Table, AnEstimatedRowsNoteStandsBesideItsFiguresOrBelowThemWhereThereIsNoRoom) {
  // A front-wheel-drive car's 60 ft and 1/8 mile times fit at the grid's edge.
  const RowResult edge = Row({"2.069", "", "9.928", "", "68.34", ""});
  ASSERT_TRUE(edge.atGridEdge);
  const std::string figures =
      "  1 60-660   estimated  2.114  6.255  9.928 13.160 15.916  66.24  81.73 +0.045";
  std::string wide;
  AppendTableRow(wide, LayTable(1, 200), 1, edge);
  EXPECT_EQ(wide, figures + " " + edge.note + "\n");
  std::string narrow;
  AppendTableRow(narrow, LayTable(1, 80), 1, edge);
  EXPECT_EQ(narrow, figures + "\n    " + edge.note + "\n");
  std::string narrower;
  AppendTableRow(narrower, LayTable(1, 60), 1, edge);
  EXPECT_EQ(narrower, figures + "\n    60-660: grid edge: the times call for a run outside t...\n");
  // Beside the figures and cut, the line fills the terminal and no more.
  std::string cut;
  AppendTableRow(cut, LayTable(1, 120), 1, edge);
  EXPECT_EQ(cut, figures + " 60-660: grid edge: the times call for ...\n");
  EXPECT_EQ(cut.size(), 120u + 1);
}

TEST_F(Table, ACellThatCouldControlTheTerminalIsShownByTheRuleForOutsideText) {
  // C1 as UTF-8 and as a raw byte, a bidirectional override, an escape.
  RowResult row = Row({"1.9\xc2\x9b\x9b\xe2\x80\xae\x1b[2J", "", "", "13.10", "", ""});
  std::string out;
  AppendTableRow(out, LayTable(1, 0), 1, row);
  EXPECT_EQ(out, "  1          bad input column \"60ft\": \"1.9\\u009b\\x9b\\u202e\\x1b[2J\" is not a "
                 "number\n");
  // Whatever else a note holds of the log's is shown by the same rule.
  row.note = "from the log: \xe2\x81\xa6\r";
  out.clear();
  AppendTableRow(out, LayTable(1, 0), 1, row);
  EXPECT_EQ(out, "  1          bad input from the log: \\u2066\\r\n");
}

TEST_F(Table, AFigureTheRunNeverReachesIsBlank) {
  // A 1/4 mile in 250 s: the 200 s of the stepped run end before the mark.
  const RowResult slow = Row({"2.9", "", "", "250", "", ""}, "60-1320");
  std::string out;
  AppendTableRow(out, LayTable(1, 0), 1, slow);
  // Times over 100 s, as no pass has, push the columns after them along.
  EXPECT_EQ(out,
            "  1 60-1320  estimated 45.289 115.980 170.239                 4.66        +42.389 " +
                slow.note + "\n");
  // A 1/4 mile in 65,535 s passes no mark: the note stands in the figures' place.
  const RowResult crawl = Row({"1.5", "", "", "65535", "", ""}, "60-1320");
  ASSERT_TRUE(crawl.written.none());
  std::string none;
  AppendTableRow(none, LayTable(1, 0), 1, crawl);
  EXPECT_EQ(none, "  1 60-1320  estimated " + crawl.note + "\n");
}

}  // namespace
}  // namespace sprintova::slips
