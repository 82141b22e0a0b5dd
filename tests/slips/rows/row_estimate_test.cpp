/*
 * Checks what EstimateRow makes of a row's cells: its status, the pair used, the note, and the
 * estimates with their errors. The tests go through the fixture's Estimate, which turns cells and
 * a pair name into that call. One unreadable cell ends the row; otherwise the pairs are tried in
 * turn, and refusals are noted, until one can be fitted. The set of checks decides what is
 * refused: the dialogue's windows, or the model's wider grid and its edge. Calls within a test
 * share one run object, so later rows are estimated over the steps of earlier ones.
 */
#include "slips/rows/row_estimate.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "console/input_parse.hpp"
#include "engine/estimate_fields.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {
namespace {

// One column per recognised column, in the table's order.
const std::vector<std::string> kHeader = {"60ft",   "330ft",  "660ft",  "1000ft",
                                          "1320ft", "660mph", "1320mph"};
using Cells = std::array<const char*, 7>;

LogLayout Layout() { return *MatchHeader(kHeader); }

class RowEstimate : public ::testing::Test {
 protected:
  // PairNamed gives null for auto, which EstimateRow takes as leave to choose. The seven cells
  // must all be written out, with empty text for a blank, because a std::string cannot be made
  // from a null pointer.
  RowResult Estimate(const Cells& cells, const char* pair = "auto",
                     CheckSet checks = CheckSet::Dialogue) {
    const std::vector<std::string> row(cells.begin(), cells.end());
    return EstimateRow(layout, row, PairNamed(pair), *run, checks);
  }
  LogLayout layout = Layout();
  // GoogleTest builds a new fixture for each test, so the run is shared within a test and not
  // between tests.
  std::unique_ptr<engine::SimulatedRun> run = std::make_unique<engine::SimulatedRun>();
};

// One row and what must come of it. checks comes last with a default, so that the cases under the
// dialogue's checks can leave it out.
struct StatusCase {
  const char* what;
  Cells cells;
  const char* pairAsked;
  RowStatus status;
  const char* pairUsed;  // "" for none
  const char* note;
  CheckSet checks = CheckSet::Dialogue;
};

// The note of a row that has a 1/4 mile time alone. The pairs stand in the order they are tried,
// and each names just what it lacks: 660-1320 misses the 1/8 mile time, as its 1/4 mile time is
// there.
constexpr const char* kEveryPairMissing =
    "660-1320: no 1/8 mile time; 60-1320: no 60 ft time; 60-660: no 60 ft and 1/8 mile times; "
    "60-330: no 60 ft and 330 ft times; 1320-1320mph: no 1/4 mile trap speed; "
    "660-660mph: no 1/8 mile time and trap speed";

// When a pair is estimated, the note keeps the pairs refused before it but not those whose values
// were missing: 12 / 10 = 1.2 fails the ratio window, and 60-1320 follows. When none is, a refusal
// outranks a missing value, and the row's pair is the first refused. The model's checks let
// through a ratio of 5.72 / 4.0 = 1.43, but they refuse a fit at the grid's edge, which the
// dialogue's checks merely note. Bad input in any column leaves the row without a pair.
const StatusCase kStatuses[] = {
    {"every time: the 1/8 and 1/4 mile first",
     {"2.0", "5.5", "8.5", "11.0", "13.2", "80", "104"},
     "auto",
     RowStatus::Estimated,
     "660-1320",
     ""},
    {"a refused pair gives way to the next, and the note says why",
     {"2.0", "", "10", "", "12", "", ""},
     "auto",
     RowStatus::Estimated,
     "60-1320",
     "660-1320: ratio window: ratio 1.2 of the 1/4 mile to the 1/8 mile time is outside 1.45 to "
     "1.65"},
    {"60 ft and 1/8 mile",
     {"1.8", "", "7.2", "", "", "", ""},
     "auto",
     RowStatus::Estimated,
     "60-660",
     ""},
    {"60 ft and 330 ft",
     {"1.8", "5.0", "", "9.1", "", "", "120"},
     "auto",
     RowStatus::Estimated,
     "60-330",
     ""},
    {"a fixed pair is used though a preferred one is there",
     {"2.0", "5.5", "8.5", "11.0", "13.2", "", ""},
     "60-330",
     RowStatus::Estimated,
     "60-330",
     ""},
    {"a 60 ft time below 1 s",
     {"0.99", "", "", "", "10", "", ""},
     "auto",
     RowStatus::Refused,
     "60-1320",
     "60-1320: 60 ft window: 60 ft time 0.99 s is outside 1 to 3 s"},
    {"a 60 ft time above 3 s",
     {"3.01", "8", "", "", "", "", ""},
     "60-330",
     RowStatus::Refused,
     "60-330",
     "60-330: 60 ft window: 60 ft time 3.01 s is outside 1 to 3 s"},
    {"every pair the row has refused: the first names the row's pair",
     {"0.99", "", "10", "", "12", "", ""},
     "auto",
     RowStatus::Refused,
     "660-1320",
     "660-1320: ratio window: ratio 1.2 of the 1/4 mile to the 1/8 mile time is outside 1.45 to "
     "1.65; 60-1320: 60 ft window: 60 ft time 0.99 s is outside 1 to 3 s; "
     "60-660: 60 ft window: 60 ft time 0.99 s is outside 1 to 3 s"},
    {"no 1/8 mile time to divide by",
     {"", "", "0", "", "10", "", ""},
     "auto",
     RowStatus::Refused,
     "660-1320",
     "660-1320: ratio window: 1/8 mile time 0 s gives no ratio"},
    {"a second time of 0 passes the checks but not the fit",
     {"1.5", "0", "", "", "", "", ""},
     "auto",
     RowStatus::Refused,
     "60-330",
     "60-330: times above 0: 330 ft time 0 s is not above 0"},
    {"negative times with a plausible ratio",
     {"", "", "-6.5", "", "-10", "", ""},
     "auto",
     RowStatus::Refused,
     "660-1320",
     "660-1320: times above 0: 1/8 mile time -6.5 s is not above 0"},
    {"a lone sign reads as 0, as in the dialogue",
     {"+", "", "", "", "10", "", ""},
     "auto",
     RowStatus::Refused,
     "60-1320",
     "60-1320: 60 ft window: 60 ft time 0 s is outside 1 to 3 s"},
    {"1000 ft and 1/4 mile are no pair, but the 1/4 mile time and trap speed are",
     {"", "", "", "10.875", "12.8692", "", "106.56"},
     "auto",
     RowStatus::Estimated,
     "1320-1320mph",
     ""},
    {"a time and trap after every pair of two times",
     {"2.0", "", "", "", "13.2", "", "104"},
     "auto",
     RowStatus::Estimated,
     "60-1320",
     ""},
    {"the 1/8 mile time and trap where the 1/4 mile has no trap",
     {"", "", "8.05", "", "12.6", "86.1", ""},
     "660-660mph",
     RowStatus::Estimated,
     "660-660mph",
     ""},
    {"a time without its trap speed names what it lacks",
     {"", "", "8.05", "", "", "", ""},
     "660-660mph",
     RowStatus::Missing,
     "",
     "660-660mph: no 1/8 mile trap speed"},
    {"and a trap speed without its time",
     {"", "", "", "", "", "", "104"},
     "1320-1320mph",
     RowStatus::Missing,
     "",
     "1320-1320mph: no 1/4 mile time"},
    {"no dialogue window for a time and trap, but a speed of 0 is refused",
     {"", "", "", "", "8.7", "", "0"},
     "1320-1320mph",
     RowStatus::Refused,
     "1320-1320mph",
     "1320-1320mph: times above 0: 1/4 mile trap speed 0 mph is not above 0"},
    {"blank cells are missing values",
     {" ", "\t", "", "", "10", "", ""},
     "auto",
     RowStatus::Missing,
     "",
     kEveryPairMissing},
    {"a fixed pair without one of its times",
     {"1.5", "", "7", "", "10", "", ""},
     "60-330",
     RowStatus::Missing,
     "",
     "60-330: no 330 ft time"},
    {"a fixed pair without both",
     {"", "", "7", "", "10", "", ""},
     "60-330",
     RowStatus::Missing,
     "",
     "60-330: no 60 ft and 330 ft times"},
    {"a fit at the grid's edge is estimated, and its note says so",
     {"1.5", "", "", "", "0.5", "", ""},
     "auto",
     RowStatus::Estimated,
     "60-1320",
     "60-1320: grid edge: the times call for a run outside the model's range"},
    {"the model's checks refuse a fit at the grid's edge",
     {"1.5", "", "", "", "0.5", "", ""},
     "auto",
     RowStatus::Refused,
     "60-1320",
     "60-1320: grid edge: the times call for a run outside the model's range",
     CheckSet::Model},
    {"and try the next pair",
     {"1.5", "4.2", "", "", "0.5", "", ""},
     "auto",
     RowStatus::Estimated,
     "60-330",
     "60-1320: grid edge: the times call for a run outside the model's range",
     CheckSet::Model},
    {"the model's checks let a fast car's 60 ft time through",
     {"0.99", "", "", "", "6.6", "", ""},
     "auto",
     RowStatus::Estimated,
     "60-1320",
     "",
     CheckSet::Model},
    {"and a ratio outside the dialogue's window, where the fit can follow it",
     {"", "", "4.0", "", "5.72", "", ""},
     "auto",
     RowStatus::Estimated,
     "660-1320",
     "",
     CheckSet::Model},
    {"but not what the fit cannot use",
     {"", "", "-6.5", "", "-10", "", ""},
     "auto",
     RowStatus::Refused,
     "660-1320",
     "660-1320: times above 0: 1/8 mile time -6.5 s is not above 0",
     CheckSet::Model},
    {"a measured value that cannot be a measurement is named",
     {"1.5", "0", "", "-2", "10", "1e38", "139"},
     "auto",
     RowStatus::Estimated,
     "60-1320",
     "column \"330ft\": 0 s cannot be a measurement; column \"1000ft\": -2 s cannot be a "
     "measurement; column \"660mph\": 1e+38 mph cannot be a measurement"},
    {"a cell that is not a number spoils the row, whichever column it is in",
     {"2.0", "5.5", "8.5", "n/a", "13.2", "", ""},
     "auto",
     RowStatus::BadInput,
     "",
     "column \"1000ft\": \"n/a\" is not a number"},
    {"every bad cell is named",
     {"1.5.0", "", "", "", "10", "fast", ""},
     "auto",
     RowStatus::BadInput,
     "",
     "column \"60ft\": \"1.5.0\" is not a number; column \"660mph\": \"fast\" is not a number"},
    {"beyond the range of a single",
     {"1.5", "", "", "", "1e39", "", ""},
     "auto",
     RowStatus::BadInput,
     "",
     "column \"1320ft\": \"1e39\" is out of range"},
    {"a type mark that does not suit the number",
     {"1.5%", "", "", "", "10", "", ""},
     "auto",
     RowStatus::BadInput,
     "",
     "column \"60ft\": \"1.5%\" is not a number"},
    {"bad input comes before missing",
     {"", "", "", "", "", "", "?"},
     "60-330",
     RowStatus::BadInput,
     "",
     "column \"1320mph\": \"?\" is not a number"},
};

TEST_F(RowEstimate, StatusPairAndNote) {
  for (const StatusCase& c : kStatuses) {
    SCOPED_TRACE(c.what);
    const RowResult row = Estimate(c.cells, c.pairAsked, c.checks);
    EXPECT_EQ(StatusText(row.status), StatusText(c.status));
    // A null pair is read as empty text, which holds Missing and BadInput rows to naming no pair.
    EXPECT_EQ(row.pair != nullptr ? PairName(*row.pair) : "", c.pairUsed);
    EXPECT_EQ(row.note, c.note);
    if (row.status != RowStatus::Estimated) {
      EXPECT_TRUE(row.calculation.written.none());
      EXPECT_FALSE(row.ratio);
      for (const auto& error : row.errors) EXPECT_FALSE(error);
    }
  }
}

TEST_F(RowEstimate, ReadsACellAsTheDialogueReadsATypedTime) {
  // Spaces inside the number, E or D exponents, a type mark and hexadecimal are all accepted. Each
  // text reads as 1.5 but for &H2, which is 2, and both lie in the 60 ft window of 1 to 3 s, so
  // the row can be estimated.
  for (const char* text : {"1.50", " 1.5 ", "1.5E0", "15d-1", "1 .5", "+1.5!", "&H2", ".15e1"}) {
    SCOPED_TRACE(text);
    const RowResult row = Estimate({text, "", "", "", "10.00", "", ""});
    ASSERT_EQ(row.status, RowStatus::Estimated) << row.note;
    const CellReading& reading = row.readings[0];
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.value),
              std::bit_cast<std::uint32_t>(console::ParseSingle(text).value));
  }
}

TEST_F(RowEstimate, ErrorsAreEstimateMinusMeasuredForEveryValueButThePairsTwo) {
  // The ratio 13.2 / 8.5 = 1.55 lies in the window, so the automatic choice stops at its first
  // pair, 660-1320.
  const RowResult row = Estimate({"2.0", "5.5", "8.5", "11.0", "13.2", "80", "104"});
  ASSERT_EQ(row.status, RowStatus::Estimated);
  ASSERT_EQ(PairName(*row.pair), "660-1320");
  const auto& e = row.calculation.estimates;
  // The 1/8 mile time is the pair's nearer: what the fit leaves there is
  // its miss, no error.
  const std::array<std::optional<float>, kRecognisedCount> expected = {
      e.calcTime60 - 2.0f, e.calcTime330 - 5.5f, std::nullopt,          e.calcTime1000 - 11.0f,
      std::nullopt,        e.trapMph660 - 80.0f, e.trapMph1320 - 104.0f};
  // The entries follow kHeader's order, and the two empty ones, 2 and 4, are the pair's own times.
  EXPECT_EQ(row.errors, expected);
  EXPECT_EQ(row.fitMiss, e.calcTime660 - 8.5f);
  // The ratio comes from the two estimated times, not from the log's 13.2 and 8.5.
  EXPECT_EQ(row.ratio, e.calcTime1320 / e.calcTime660);

  // A time and trap: the miss is the trap speed's, in mph.
  const RowResult trap = Estimate({"2.0", "5.5", "8.5", "11.0", "13.2", "80", "104"}, "1320-1320mph");
  ASSERT_EQ(trap.status, RowStatus::Estimated);
  EXPECT_EQ(trap.fitMiss, trap.calculation.estimates.trapMph1320 - 104.0f);
  // Entries 4 and 6 are now the pair's own, while the 1/8 mile time at 2 has become a plain
  // measurement and gets an error.
  EXPECT_FALSE(trap.errors[4]);
  EXPECT_FALSE(trap.errors[6]);
  EXPECT_EQ(trap.errors[2], trap.calculation.estimates.calcTime660 - 8.5f);
}

TEST_F(RowEstimate, AValueThatCannotBeAMeasurementGetsNoError) {
  // A blank written as 0, a sign alone, an exponent alone, a typing slip.
  for (const char* trap : {"0", "+", "e5", "-139", "1e38", "1000.1"}) {
    SCOPED_TRACE(trap);
    // The pair is 60-1320, so the trap speed is no input to the fit: an impossible one loses its
    // own error and adds a note, but the row is still estimated.
    const RowResult row = Estimate({"1.5", "", "", "", "10", "", trap});
    ASSERT_EQ(row.status, RowStatus::Estimated);
    EXPECT_FALSE(row.errors[6]);
    EXPECT_NE(row.note.find("column \"1320mph\": "), std::string::npos) << row.note;
  }
  // 1000 mph is still accepted, where 1000.1 is turned down above, and 0.01 shows that a very
  // small speed passes as long as it is above 0.
  for (const char* trap : {"1000", "0.01"}) {
    SCOPED_TRACE(trap);
    const RowResult row = Estimate({"1.5", "", "", "", "10", "", trap});
    EXPECT_TRUE(row.errors[6]);
    EXPECT_EQ(row.note, "");
  }
  // For times the limit is 3600 s, itself allowed; the two cells differ by half a second.
  const RowResult slow = Estimate({"1.5", "3600.5", "", "3600", "10", "", ""});
  EXPECT_FALSE(slow.errors[1]);
  EXPECT_TRUE(slow.errors[3]);
  EXPECT_EQ(slow.note, "column \"330ft\": 3600.5 s cannot be a measurement");
}

// A fit that ends at the edge of the dialogue's grid may still lie inside the model's, so the two
// edges are given separately.
struct EdgeCase {
  const char* what;
  Cells cells;
  const char* pair;
  bool atEdge;
  bool atModelEdge;  // of the model's wider grid
};

// The fit's grid ends at its first and its last trial exponent.
const EdgeCase kEdges[] = {
    {"inside the grid", {"1.5", "", "", "", "10", "", ""}, "60-1320", false, false},
    {"the first trial", {"1.3", "", "6.0", "", "", "", ""}, "60-660", true, false},
    {"the last trial", {"1.5", "100", "", "", "", "", ""}, "60-330", true, true},
    {"no trial below the starting error",
     {"1.5", "0.005", "", "", "", "", ""},
     "60-330",
     true,
     true},
    {"a front-wheel-drive car at a 1/8 mile track",
     {"2.069", "", "9.928", "", "", "68.34", ""},
     "60-660",
     true,
     false},
    {"below the model's grid too", {"2.0", "", "12.0", "", "", "", ""}, "60-660", true, true},
};

TEST_F(RowEstimate, SaysWhetherTheFitEndedAtAnEdgeOfItsGrid) {
  for (const EdgeCase& c : kEdges) {
    SCOPED_TRACE(c.what);
    const RowResult row = Estimate(c.cells, c.pair);
    ASSERT_EQ(row.status, RowStatus::Estimated) << row.note;
    EXPECT_EQ(row.calculation.fitAtGridEdge, c.atEdge);
    EXPECT_EQ(row.note.find("grid edge") != std::string::npos, c.atEdge) << row.note;
    const RowResult model = Estimate(c.cells, c.pair, CheckSet::Model);
    // Under the model's checks an edge fit refuses the row, and with a fixed pair no other is
    // tried, so the status alone tells whether the fit ended at the edge of the wider grid.
    EXPECT_EQ(model.status, c.atModelEdge ? RowStatus::Refused : RowStatus::Estimated);
  }
}

// Street and bracket cars, and the front-wheel-drive ones of the real
// passes, whose 60 ft and 1/8 mile times call for an exponent below the
// dialogue's grid: under the model's checks each fits its own two times
// within 0.002 s.
TEST_F(RowEstimate, TheModelsGridFitsStreetCarsThatTheDialoguesLeavesAtItsEdge) {
  const Cells kStreet[] = {{"1.60", "", "7.50", "", "", "", ""},
                           {"1.80", "", "8.60", "", "", "", ""},
                           {"2.00", "", "10.00", "", "", "", ""},
                           {"2.069", "", "9.928", "", "", "", ""},
                           {"2.072", "", "10.0", "", "", "", ""}};
  for (const Cells& cells : kStreet) {
    SCOPED_TRACE(cells[0] + std::string(" ") + cells[2]);
    // Shows first that the dialogue's grid is too narrow for the car; otherwise the fit below
    // would prove nothing about the wider one.
    EXPECT_TRUE(Estimate(cells, "60-660").calculation.fitAtGridEdge);
    const RowResult row = Estimate(cells, "60-660", CheckSet::Model);
    ASSERT_EQ(row.status, RowStatus::Estimated) << row.note;
    EXPECT_FALSE(row.calculation.fitAtGridEdge);
    ASSERT_TRUE(row.fitMiss);
    EXPECT_LE(std::fabs(*row.fitMiss), 0.002f);
  }
}

TEST_F(RowEstimate, AMarkTheRunNeverReachesHasNoFigureAndNoError) {
  // A 1/4 mile in 250 s: the 200 s of the stepped run end before the mark.
  const RowResult row = Estimate({"2.9", "", "", "", "250", "", "20"}, "60-1320");
  // The fit itself succeeds, so the row counts as estimated; which figures are absent is told by
  // the bits of written.
  ASSERT_EQ(row.status, RowStatus::Estimated);
  EXPECT_FALSE(row.calculation.written.test(engine::EstimateIndex(&engine::RunEstimates::calcTime1320)));
  EXPECT_FALSE(row.calculation.written.test(engine::EstimateIndex(&engine::RunEstimates::trapMph1320)));
  EXPECT_TRUE(row.calculation.written.test(engine::EstimateIndex(&engine::RunEstimates::calcTime60)));
  // Without an estimated 1/4 mile time there is nothing to divide.
  EXPECT_FALSE(row.ratio);
  // 20 mph could be a measurement, but there is no estimated trap speed to hold it against.
  EXPECT_FALSE(row.errors[6]);
}

// The same slow row is estimated on a new run and again after a quick one that fills the later
// marks. A figure left from the quick row would show in the fields that the slow row does not
// reach.
TEST_F(RowEstimate, NothingOfAnEarlierRowShowsInTheNext) {
  const Cells slow = {"2.9", "", "", "", "250", "", ""};
  const RowResult fresh = Estimate(slow);
  Estimate({"1.1", "", "", "", "7.5", "", ""});  // reaches every mark
  const RowResult after = Estimate(slow);
  EXPECT_EQ(after.calculation.written, fresh.calculation.written);
  // Fields that the slow row leaves unwritten are compared as well, and by their bits, so that a
  // stale value cannot hide there.
  for (const engine::EstimateField& field : engine::kEstimateFields)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(after.calculation.estimates.*field.field),
              std::bit_cast<std::uint32_t>(fresh.calculation.estimates.*field.field))
        << field.key;
}

}  // namespace
}  // namespace sprintova::slips
