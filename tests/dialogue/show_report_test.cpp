/*
 * Checks the report screen cell by cell: text, column positions, colours and the cursor left
 * behind. The fixture takes one worked example, 1.50 s and 10.00 s, through the fit and the
 * simulation and shows the result on a test console, which its tests then only read. The separate
 * tests at the end skip the engine and fill in the times or estimates by hand, to reach the other
 * input pairs, a missing time and a number too wide for its field.
 */
#include "dialogue/show_report.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/exponent_fit.hpp"
#include "engine/run_state.hpp"
#include "engine/simulate_run.hpp"
#include "support/screen_rows.hpp"
#include "support/test_backend.hpp"

namespace sprintova::dialogue {
namespace {

using test_support::RowText;

using console::Console;

// One letter per cell for its colours: '.' light grey, g light green, r light
// red, c light cyan, y yellow; trailing grey cells dropped.
std::string RowColours(const Console& console, int row) {
  static const std::map<std::uint8_t, char> kLetters = {
      {0x07, '.'}, {0x0A, 'g'}, {0x0C, 'r'}, {0x0B, 'c'}, {0x0E, 'y'}};
  std::string mask;
  for (int column = 1; column <= console::kColumns; ++column) {
    auto found = kLetters.find(console.cell(row, column).attribute);
    // An attribute outside the map becomes '?', so an unexpected colour fails the comparison
    // instead of passing for grey.
    mask.push_back(found == kLetters.end() ? '?' : found->second);
  }
  // For a row that is grey throughout, find_last_not_of gives npos, and npos + 1 wraps to 0, which
  // leaves an empty mask.
  return mask.substr(0, mask.find_last_not_of('.') + 1);
}

std::string Cells(int count, char letter) { return std::string(static_cast<std::size_t>(count), letter); }

const std::string kMargin(12, ' ');

class ReportOfTheWorkedExample : public ::testing::Test {
 protected:
  // Only the two times of pair 3 are set. The order matters: the fit fills the model, the
  // simulation turns it into estimates, and the report shows those.
  void SetUp() override {
    times.time60 = 1.50f;
    times.time1320 = 10.00f;
    engine::RunModel model;
    engine::SimulatedRun run;
    auto noBreak = [] {};
    engine::FitRunModel(model, *engine::PairOfChoice(3), times, noBreak);
    engine::SimulateRun(model, run, estimates, noBreak);
    // Grey on black is attribute 0x07, the '.' of RowColours, so text the report does not colour
    // drops out of the masks.
    console.SetColour(7, 0);
    ShowReport(console, *engine::PairOfChoice(3), times, estimates);
  }

  engine::EnteredTimes times;
  engine::RunEstimates estimates;
  // Declared before the console, which is constructed from it.
  test_support::TestBackend backend;
  Console console{backend};
};

TEST_F(ReportOfTheWorkedExample, RowsMatchTheGoldenScreen) {
  // Two values can be checked against the table: the ratio is 10.00 / 6.42 = 1.56, and 0-140 reads
  // 0.0 because the run is only at 138.9 mph at the 1/4 mile.
  const std::map<int, std::string> golden = {
      {1, "You Input:  60 ft =  1.5      1/4 mile =  10"},
      {3, "Here are my ESTIMATES:"},
      {6, kMargin + Cells(53, '-')},
      {7, kMargin + ": Distance :  Calc Time :   Instant MPH  : Trap MPH :"},
      {8, kMargin + Cells(53, '-')},
      {9, kMargin + ":   60 ft  :     1.50   :      45.7      :          :"},
      {10, kMargin + ":  330 ft  :     4.16   :      87.0      :          :"},
      {11, kMargin + ":  1/8 mi  :     6.42   :     110.4      :   109.3  :"},
      {12, kMargin + ": 1000 ft  :     8.36   :     126.8      :          :"},
      {13, kMargin + ":  1/4 mi  :    10.00   :     138.9      :   138.2  :"},
      {14, kMargin + Cells(54, '-')},
      {16, "  " + Cells(75, '-')},
      {17, "  : 0-15 : 0-30 : 0-45 : 0-60 : 0-75 : 0-90 : 0-100 : 0-110 : 0-125 : 0-140 :"},
      {18, "  " + Cells(75, '-')},
      {19, "  : 0.37 : 0.85 : 1.47 : 2.25 :  3.2 :  4.4 :  5.3  :  6.4  :  8.1  :  0.0  :"},
      {20, "  " + Cells(75, '-')},
      {22, kMargin + "G-Force at 60 MPH = 0.80     1/4 to 1/8 Ratio = 1.56"},
  };
  // Rows without an entry must be blank, so stray output anywhere on the screen fails too.
  for (int row = 1; row <= console::kRows; ++row) {
    auto found = golden.find(row);
    EXPECT_EQ(RowText(console, row), found == golden.end() ? "" : found->second) << "row " << row;
  }
  // Margin plus table: 12 + 53 = 65, 12 + 54 = 66 for the longer bottom rule, and 2 + 75 = 77.
  EXPECT_EQ(RowText(console, 9).size(), 65u);
  EXPECT_EQ(RowText(console, 14).size(), 66u);
  EXPECT_EQ(RowText(console, 19).size(), 77u);
}

TEST_F(ReportOfTheWorkedExample, ColonsLineUpUnderTheHeadings) {
  for (int row : {7, 9, 10, 11, 12, 13})
    for (int column : {13, 24, 37, 54, 65})
      EXPECT_EQ(console.cell(row, column).ch, ':') << "row " << row << " column " << column;
  // The colons stand 7 columns apart up to column 45 and 8 apart after it, where the headings from
  // 0-100 on are one character longer.
  for (int row : {17, 19})
    for (int column : {3, 10, 17, 24, 31, 38, 45, 53, 61, 69, 77})
      EXPECT_EQ(console.cell(row, column).ch, ':') << "row " << row << " column " << column;
}

TEST_F(ReportOfTheWorkedExample, NumbersStandInTheirColours) {
  // Red covers the whole five-character field, leading blanks included: columns 29 to 33 for the
  // time and 43 to 47 for the speed, so 1.50 has one red blank before it.
  const std::string tableRow = Cells(28, '.') + Cells(5, 'r') + Cells(9, '.') + Cells(5, 'r');
  const std::string trapRow = tableRow + Cells(10, '.') + Cells(5, 'r');
  std::string timesRow = Cells(4, '.');
  for (int value = 0; value < 10; ++value) {
    // The wider columns begin with the seventh value, but their extra blank follows the number, so
    // the gap grows to 4 only from the eighth value (index 7) on.
    if (value > 0) timesRow += Cells(value >= 7 ? 4 : 3, '.');
    timesRow += Cells(4, 'c');
  }
  const std::map<int, std::string> colours = {
      // the plain forms keep their sign position and trailing blank in colour
      {1, Cells(20, '.') + Cells(5, 'g') + Cells(16, '.') + Cells(4, 'g')},
      {9, tableRow},  {10, tableRow}, {11, trapRow}, {12, tableRow}, {13, trapRow},
      {19, timesRow},
      {22, Cells(32, '.') + Cells(4, 'y') + Cells(24, '.') + Cells(4, 'y')},
  };
  for (int row = 1; row <= console::kRows; ++row) {
    auto found = colours.find(row);
    EXPECT_EQ(RowColours(console, row), found == colours.end() ? "" : found->second)
        << "row " << row;
  }
}

// Colour 14 is the yellow of the numbers on row 22; the report does not return to the grey chosen
// in SetUp.
TEST_F(ReportOfTheWorkedExample, LeavesTheCursorOnRow23InYellow) {
  EXPECT_EQ(console.cursorRow(), 23);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.foreground(), 14);
  EXPECT_EQ(console.background(), 0);
}

TEST(EchoOfTheInputs, EachChoiceShowsItsOwnPairUnderItsLabels) {
  // Four different times, so an echo that picks the wrong one cannot match.
  engine::EnteredTimes times{1.85f, 5.25f, 7.5f, 11.75f};
  const engine::RunEstimates estimates;
  const std::string echoes[] = {
      "You Input:  60 ft =  1.85      330 ft =  5.25",
      "You Input:  60 ft =  1.85      1/8 mile =  7.5",
      "You Input:  60 ft =  1.85      1/4 mile =  11.75",
      "You Input:  1/8 mile =  7.5      1/4 mile =  11.75",
  };
  for (std::int16_t choice = 1; choice <= 4; ++choice) {
    test_support::TestBackend backend;
    Console console(backend);
    ShowReport(console, *engine::PairOfChoice(choice), times, estimates);
    EXPECT_EQ(RowText(console, 1), echoes[choice - 1]);
  }
}

TEST(EstimatedRatio, IsZeroWhenTheEighthMileWasNeverReached) {
  engine::RunEstimates estimates;
  estimates.calcTime1320 = 10.0f;
  test_support::TestBackend backend;
  Console console(backend);
  ShowReport(console, *engine::PairOfChoice(3), engine::EnteredTimes{}, estimates);
  EXPECT_EQ(RowText(console, 22), kMargin + "G-Force at 60 MPH = 0.00     1/4 to 1/8 Ratio = 0.00");
}

TEST(ReportValues, TooWideForTheirTemplateTakeTheOverflowForm) {
  engine::RunEstimates estimates;
  // The template has room for three digits before the point. 1234.5 is printed in full behind a
  // '%', seven characters instead of five, which pushes the rest of the row two columns to the
  // right.
  estimates.instantMph60 = 1234.5f;  // "###.#" overflows
  test_support::TestBackend backend;
  Console console(backend);
  ShowReport(console, *engine::PairOfChoice(3), engine::EnteredTimes{}, estimates);
  EXPECT_EQ(RowText(console, 9), kMargin + ":   60 ft  :     0.00   :     %1234.5      :          :");
}

}  // namespace
}  // namespace sprintova::dialogue
