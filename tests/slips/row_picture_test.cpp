/*
 * Checks the picture of a log row whose title is one string and whose symbols carry their own
 * labels. The fixture estimates one row and builds its picture from the result and the run; some
 * tests compare that data with the row and the run, others pass it to LayOut and look for the
 * symbols and labels on the page. The run must still hold this row's steps when the picture is
 * made, as the curves come from them.
 */
#include "slips/row_picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/estimate_fields.hpp"
#include "plot/page_layout.hpp"
#include "slips/pair_choice.hpp"
#include "slips/row_estimate.hpp"

namespace sprintova::slips {
namespace {

using plot::LayOut;
using plot::Panel;
using plot::PassedMark;
using plot::PictureLayout;
using plot::RunPicture;
using plot::Symbol;
using plot::SymbolKind;

// The worked example's row, with a measured 1/8 mile time and 1/4 mile trap
// speed that the pair does not use.
class WorkedExamplePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<std::string> header = {"date", "track", "60ft", "1/8", "ET", "MPH", "notes"};
    // std::get throws std::bad_variant_access when MatchHeader gives back anything but a layout,
    // which fails the test before a row is estimated.
    layout = std::get<LogLayout>(MatchHeader(header));
    cells = {"2024-04-06", " Santa Pod ", "1.50", "6.5", "10.00", "137", "a note"};
    // A fixed pair leaves the 1/8 mile time and the trap speed out of the fit; the automatic
    // choice would prefer 660-1320 here.
    row = EstimateRow(layout, cells, PairNamed("60-1320"), *run);
    ASSERT_EQ(row.status, RowStatus::Estimated);
    picture = PictureOfRow(layout, cells, 3, row, *run);
  }
  LogLayout layout;
  std::vector<std::string> cells;
  std::unique_ptr<engine::SimulatedRun> run = std::make_unique<engine::SimulatedRun>();
  RowResult row;
  RunPicture picture;
};

// The times are written from their values, so 1.50 and 10.00 become 1.5 and 10. The track loses
// its outer spaces, and the note is left out.
TEST_F(WorkedExamplePicture, TitleNamesThePairItsTimesAndThePass) {
  EXPECT_EQ(picture.title, "Row 3: 60 ft 1.5 s, 1/4 mile 10 s \u00B7 2024-04-06 \u00B7 Santa Pod");
}

TEST_F(WorkedExamplePicture, CurvesAreTheStepsUpToJustPastTheQuarterMile) {
  ASSERT_FALSE(picture.distance.empty());
  EXPECT_EQ(picture.distance.size(), picture.speed.size());
  EXPECT_EQ(picture.distance.front().time, 0.0);
  EXPECT_EQ(picture.distance.front().value, 0.0);
  EXPECT_GT(picture.distance.back().value, 1320.0);
  EXPECT_LT(picture.endTime, 11.0);  // the 1/4 mile is passed at 10 s
  EXPECT_EQ(picture.endTime, picture.distance.back().time);
  const std::size_t step = 42;  // any step shows the run's own values
  EXPECT_EQ(picture.distance[step].time, run->stepTime[step]);
  EXPECT_EQ(picture.distance[step].value, run->stepDistance[step]);
  EXPECT_EQ(picture.speed[step].value, run->stepSpeed[step]);
}

TEST_F(WorkedExamplePicture, MarksStandAtTheirEstimatedTimesAndDistances) {
  ASSERT_EQ(picture.marks.size(), std::size(engine::kDistanceMarks));
  for (std::size_t m = 0; m < picture.marks.size(); ++m) {
    const engine::DistanceMark& mark = engine::kDistanceMarks[m];
    EXPECT_EQ(picture.marks[m].name, mark.name);
    EXPECT_EQ(picture.marks[m].time, row.estimates.*mark.time) << mark.name;
    EXPECT_EQ(picture.marks[m].feet, mark.feet) << mark.name;
    // Each mark takes the speed at the mark itself, the 1/4 mile included, so the circle there is
    // not the trap speed's estimate.
    EXPECT_EQ(picture.marks[m].mph, row.estimates.*mark.speed) << mark.name;
  }
}

TEST_F(WorkedExamplePicture, EnteredAndMeasuredValuesWhereTheyBelong) {
  ASSERT_EQ(picture.entered.size(), 2u);
  EXPECT_EQ(picture.entered[0].time, 1.5);
  EXPECT_EQ(picture.entered[0].value, 60.0);
  EXPECT_EQ(picture.entered[1].time, 10.0);
  EXPECT_EQ(picture.entered[1].value, 1320.0);
  ASSERT_EQ(picture.measuredDistance.size(), 1u);  // the 1/8 mile time
  EXPECT_EQ(picture.measuredDistance[0].time, 6.5);
  EXPECT_EQ(picture.measuredDistance[0].value, 660.0);
  ASSERT_EQ(picture.measuredSpeed.size(), 1u);  // the trap, where the run passes 1/4 mile
  // The log gives no time for a trap speed, so the estimated 1/4 mile time places it on the axis.
  EXPECT_EQ(picture.measuredSpeed[0].time, row.estimates.calcTime1320);
  EXPECT_EQ(picture.measuredSpeed[0].value, 137.0);
}

// Every symbol lands on the page where its data lies on the panel's axes,
// and inside the panel.
TEST_F(WorkedExamplePicture, SymbolsLandAtTheirDataOnThePage) {
  const PictureLayout page = LayOut(picture);
  EXPECT_EQ(page.width, 800);
  EXPECT_EQ(page.height, 500);
  EXPECT_EQ(page.distance.time.high, page.speed.time.high);  // one time axis
  EXPECT_LE(page.distance.box.top + page.distance.box.height, page.speed.box.top);
  // Finds the page position through the panel's own axes and looks for a symbol of that kind
  // within 1e-9 of it. Data outside the axes would fail the four bounds checks even if a symbol
  // were drawn there.
  const auto expectAt = [&](const Panel& panel, SymbolKind kind, double time, double value) {
    const double x = panel.X(time), y = panel.Y(value);
    const bool found = std::any_of(page.symbols.begin(), page.symbols.end(), [&](const Symbol& s) {
      return s.kind == kind && std::abs(s.x - x) < 1e-9 && std::abs(s.y - y) < 1e-9;
    });
    EXPECT_TRUE(found) << "a symbol at " << time << " s, " << value;
    EXPECT_GE(x, panel.box.left);
    EXPECT_LE(x, panel.box.left + panel.box.width);
    EXPECT_GE(y, panel.box.top);
    EXPECT_LE(y, panel.box.top + panel.box.height);
  };
  // Circles are expected at 60 ft and 1/4 mile too, besides the entered dots: the estimate of
  // 1.501 s and the entered 1.5 s are separate symbols.
  for (const PassedMark& mark : picture.marks) {
    expectAt(page.distance, SymbolKind::EstimatedMark, mark.time, mark.feet);
    expectAt(page.speed, SymbolKind::EstimatedMark, mark.time, mark.mph);
  }
  expectAt(page.distance, SymbolKind::EnteredPoint, 1.5, 60);
  expectAt(page.distance, SymbolKind::EnteredPoint, 10.0, 1320);
  expectAt(page.distance, SymbolKind::Measured, 6.5, 660);
  expectAt(page.speed, SymbolKind::Measured, static_cast<double>(row.estimates.calcTime1320), 137);
  // The axes run from 0 up, so a later time lies to the right and a greater
  // distance higher on the page.
  EXPECT_LT(page.distance.X(1.5), page.distance.X(10.0));
  EXPECT_GT(page.distance.Y(60), page.distance.Y(1320));
}

TEST_F(WorkedExamplePicture, MarkLabelsGiveTheEstimatedTimeAndStayOnThePanel) {
  const PictureLayout page = LayOut(picture);
  std::vector<std::string> labels;
  for (const Symbol& s : page.symbols)
    if (!s.label.empty()) labels.push_back(s.label);
  // The label shows the fit's own 1.501 s, not the 1.5 s entered, as the fit may miss the nearer
  // time slightly. front and back rely on page.symbols listing the labelled marks from 60 ft to
  // 1/4 mile.
  EXPECT_EQ(labels.front(), "60 ft 1.501 s");
  EXPECT_EQ(labels.back(), "1/4 mile 10.000 s");
  const Symbol& quarter =
      *std::find_if(page.symbols.begin(), page.symbols.end(),
                    [](const Symbol& s) { return s.label == "1/4 mile 10.000 s"; });
  EXPECT_TRUE(quarter.labelLeft) << "at the right edge the label goes to the left";
}

TEST(PictureTitle, CutsLongNamesAndShowsWhatIsNotUtf8) {
  const std::vector<std::string> header = {"track", "60ft", "1320ft"};
  const LogLayout layout = std::get<LogLayout>(MatchHeader(header));
  const std::vector<std::string> cells = {std::string(40, 'x') + "\xff", "1.5", "10"};
  auto run = std::make_unique<engine::SimulatedRun>();
  const RowResult row = EstimateRow(layout, cells, nullptr, *run);
  const std::vector<std::string> latinCells = {"Caf\xe9", "1.5", "10"};
  const RunPicture latin = PictureOfRow(layout, latinCells, 1, row, *run);
  EXPECT_NE(latin.title.find("Caf\uFFFD"), std::string::npos) << latin.title;
  const RunPicture longName = PictureOfRow(layout, cells, 1, row, *run);
  EXPECT_NE(longName.title.find(std::string(32, 'x') + "\u2026"), std::string::npos);
  // The search above would also match the tail of a longer run of x, so the absence of 33 in a row
  // is what fixes the cut at 32.
  EXPECT_EQ(longName.title.find(std::string(33, 'x')), std::string::npos);
}

}  // namespace
}  // namespace sprintova::slips
