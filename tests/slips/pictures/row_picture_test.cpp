/*
 * Holds the picture of a log row against its data at two stages. PictureOfRow turns an estimated
 * row and its simulated run into plain values: heading, names, curves, marks and points. LayOut
 * then places these on a page with two panels, a title, a legend and labels. The fixture tests
 * check one worked row value by value, while the readability tests put whole logs through the same
 * path and look for overlaps and text that does not fit. EstimateRow must run before PictureOfRow
 * with the same run object, because the curves are read from the steps left in it.
 */
#include "slips/pictures/row_picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/estimate_fields.hpp"
#include "plot/page_layout.hpp"
#include "slips/log/csv_records.hpp"
#include "slips/rows/pair_choice.hpp"
#include "slips/rows/row_estimate.hpp"

namespace sprintova::slips {
namespace {

using plot::Box;
using plot::Label;
using plot::LayOut;
using plot::Panel;
using plot::PassedMark;
using plot::PictureLayout;
using plot::Point;
using plot::RunPicture;
using plot::Symbol;
using plot::SymbolKind;

// The worked example's row, with a measured 1/8 mile time and 1/4 mile trap
// speed that the pair does not use.
class WorkedExamplePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<std::string> header = {"date", "track", "60ft", "1/8", "ET", "MPH", "notes"};
    layout = *MatchHeader(header);
    cells = {"2024-04-06", " Santa Pod ", "1.50", "6.5", "10.00", "137", "a note"};
    // Left to choose, the estimate would take the 1/8 and 1/4 mile times, as 10.00 / 6.5 = 1.54
    // lies within the ratio window of 1.45 to 1.65. Naming the pair keeps 6.5 and 137 out of the
    // fit, so that they can show as measured values.
    row = EstimateRow(layout, cells, PairNamed("60-1320"), *run);
    ASSERT_EQ(row.status, RowStatus::Estimated);
    picture = PictureOfRow(layout, cells, 3, row, *run);
  }
  LogLayout layout;
  std::vector<std::string> cells;
  // The estimate writes its steps here and the picture reads them, so a second estimate on the
  // same object before PictureOfRow would give the wrong curves.
  std::unique_ptr<engine::SimulatedRun> run = std::make_unique<engine::SimulatedRun>();
  RowResult row;
  RunPicture picture;
};

// The heading keeps the log's trailing zeros, 1.50 and 10.00, where a number printed afresh would
// lose them. The names are trimmed, and the notes cell is not among them.
TEST_F(WorkedExamplePicture, TitleNamesThePairItsTimesAsTheLogGaveThemAndThePass) {
  EXPECT_EQ(picture.heading, "Row 3: 60 ft 1.50 s, 1/4 mile 10.00 s");
  EXPECT_EQ(picture.names, (std::vector<std::string>{"2024-04-06", "Santa Pod"}));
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

// The speed panel holds a measured trap speed against the estimated one.
TEST_F(WorkedExamplePicture, MarksStandAtTheirEstimatedTimesDistancesAndSpeeds) {
  ASSERT_EQ(picture.marks.size(), std::size(engine::kDistanceMarks));
  for (std::size_t m = 0; m < picture.marks.size(); ++m) {
    // The picture's marks follow the order of kDistanceMarks, and mark.time, mark.speed and
    // mark.trap are pointers to members that pick the mark's field from the estimates.
    const engine::DistanceMark& mark = engine::kDistanceMarks[m];
    EXPECT_EQ(picture.marks[m].name, mark.name);
    EXPECT_EQ(picture.marks[m].time, row.calculation.estimates.*mark.time) << mark.name;
    EXPECT_EQ(picture.marks[m].feet, mark.feet) << mark.name;
    // A null trap means that the mark has no trap speed, and the speed at the mark itself is
    // taken.
    EXPECT_EQ(picture.marks[m].mph, row.calculation.estimates.*(mark.trap ? mark.trap : mark.speed))
        << mark.name;
  }
}

TEST_F(WorkedExamplePicture, EnteredAndMeasuredValuesWhereTheyBelongWithTheirErrors) {
  ASSERT_EQ(picture.entered.size(), 2u);
  EXPECT_EQ(picture.entered[0].name, "60 ft");
  EXPECT_EQ(picture.entered[0].time, 1.5);
  EXPECT_EQ(picture.entered[0].feet, 60.0);
  EXPECT_EQ(picture.entered[0].text, "1.50");
  EXPECT_EQ(picture.entered[1].name, "1/4 mile");
  EXPECT_EQ(picture.entered[1].time, 10.0);
  EXPECT_EQ(picture.entered[1].feet, 1320.0);
  EXPECT_EQ(picture.entered[1].text, "10.00");
  // RecognisedIndex gives a column's place in row.errors, which has a fixed order and not that of
  // the log's header.
  const std::size_t eighth = *RecognisedIndex("660ft"), trap = *RecognisedIndex("1320mph");
  ASSERT_EQ(picture.measuredDistance.size(), 1u);  // the 1/8 mile time
  EXPECT_EQ(picture.measuredDistance[0].time, 6.5);
  EXPECT_EQ(picture.measuredDistance[0].value, 660.0);
  EXPECT_EQ(picture.measuredDistance[0].error, row.errors[eighth]);
  ASSERT_EQ(picture.measuredSpeed.size(), 1u);  // the trap, where the run passes 1/4 mile
  // A trap speed comes without a time of its own, so it stands at the estimated 1/4 mile time and
  // not at the entered 10 s.
  EXPECT_EQ(picture.measuredSpeed[0].time, row.calculation.estimates.calcTime1320);
  EXPECT_EQ(picture.measuredSpeed[0].value, 137.0);
  EXPECT_EQ(picture.measuredSpeed[0].error, row.errors[trap]);
}

// Every symbol lands on the page where its data lies on the panel's axes,
// and inside the panel; an entered time's dot stands for its mark's circle.
TEST_F(WorkedExamplePicture, SymbolsLandAtTheirDataOnThePage) {
  const PictureLayout page = LayOut(picture, plot::TableAdvance);
  EXPECT_EQ(page.width, 800);
  EXPECT_EQ(page.height, 500);
  EXPECT_EQ(page.distance.time.high, page.speed.time.high);  // one time axis
  EXPECT_LE(page.distance.box.top + page.distance.box.height, page.speed.box.top);
  // Maps a datum to the page through the panel's own axes, checks that the place is inside the
  // panel, and counts the symbols of that kind there. A count rather than a search lets the test
  // ask for none as well as for exactly one, which also catches a symbol drawn twice.
  const auto count = [&](const Panel& panel, SymbolKind kind, double time, double value) {
    const double x = panel.X(time), y = panel.Y(value);
    EXPECT_GE(x, panel.box.left);
    EXPECT_LE(x, panel.box.right());
    EXPECT_GE(y, panel.box.top);
    EXPECT_LE(y, panel.box.bottom());
    return std::count_if(page.symbols.begin(), page.symbols.end(), [&](const Symbol& s) {
      return s.kind == kind && std::abs(s.at.x - x) < 1e-9 && std::abs(s.at.y - y) < 1e-9;
    });
  };
  for (const PassedMark& mark : picture.marks) {
    // These are the two marks of the worked pair. Their circles are left out of the distance
    // panel, where the entered dots stand, but the speed panel keeps a circle for each mark.
    const bool entered = mark.feet == 60 || mark.feet == 1320;
    EXPECT_EQ(count(page.distance, SymbolKind::EstimatedMark, mark.time, mark.feet),
              entered ? 0 : 1)
        << mark.name;
    EXPECT_EQ(count(page.speed, SymbolKind::EstimatedMark, mark.time, mark.mph), 1) << mark.name;
  }
  EXPECT_EQ(count(page.distance, SymbolKind::EnteredPoint, 1.5, 60), 1);
  EXPECT_EQ(count(page.distance, SymbolKind::EnteredPoint, 10.0, 1320), 1);
  EXPECT_EQ(count(page.distance, SymbolKind::Measured, 6.5, 660), 1);
  EXPECT_EQ(count(page.speed, SymbolKind::Measured,
                  static_cast<double>(row.calculation.estimates.calcTime1320), 137),
            1);
  // The axes run from 0 up, so a later time lies to the right and a greater
  // distance higher on the page.
  EXPECT_LT(page.distance.X(1.5), page.distance.X(10.0));
  EXPECT_GT(page.distance.Y(60), page.distance.Y(1320));
}

TEST_F(WorkedExamplePicture, LabelsSayTheLogsTimesTheEstimatesAndTheMisses) {
  const PictureLayout page = LayOut(picture, plot::TableAdvance);
  std::vector<std::string> labels;
  for (const Label& label : page.labels) labels.push_back(label.text);
  const auto has = [&](const std::string& text) {
    return std::find(labels.begin(), labels.end(), text) != labels.end();
  };
  // The dots say what the title says, not the estimate there.
  EXPECT_TRUE(has("60 ft 1.50 s"));
  EXPECT_TRUE(has("1/4 mile 10.00 s"));
  EXPECT_FALSE(has("1/4 mile 10.000 s"));
  char text[64];
  std::snprintf(text, sizeof text, "330 ft %.3f s",
                static_cast<double>(row.calculation.estimates.calcTime330));
  EXPECT_TRUE(has(text));
  for (const PassedMark& mark : picture.marks) {
    std::snprintf(text, sizeof text, "%.1f mph", mark.mph);
    EXPECT_TRUE(has(text)) << mark.name;
  }
  // The crosses give estimate minus measured, signed.
  const auto signedText = [&](float error, int decimals, const char* unit) {
    // The sign is written apart from the digits because printf would give an ASCII hyphen where
    // the label has U+2212. An error of -0.0321 with three decimals becomes a minus sign and 0.032
    // s; an error of 0 gets a plus.
    std::snprintf(text, sizeof text, "%s%.*f %s", error < 0 ? "\u2212" : "+", decimals,
                  std::fabs(static_cast<double>(error)), unit);
    return std::string(text);
  };
  EXPECT_TRUE(has(signedText(*row.errors[*RecognisedIndex("660ft")], 3, "s")));
  EXPECT_TRUE(has(signedText(*row.errors[*RecognisedIndex("1320mph")], 1, "mph")));
  // Distance: two dots, three circles, a cross; speed: five circles, a cross.
  EXPECT_EQ(labels.size(), 6u + 6u);
}

TEST(PictureTitle, EnteredTimesAsTheLogWroteThemOrAsTheyReadWhenWrittenOtherwise) {
  struct Case {
    const char* sixty;
    const char* quarter;
    const char* heading;
  } const cases[] = {
      {"1.5", "10", "Row 1: 60 ft 1.5 s, 1/4 mile 10 s"},
      {" 1.850 ", "12.60", "Row 1: 60 ft 1.850 s, 1/4 mile 12.60 s"},
      {"1.5E0", "&HA", "Row 1: 60 ft 1.5 s, 1/4 mile 10 s"},
      {"1.50000000001", "10", "Row 1: 60 ft 1.5 s, 1/4 mile 10 s"},  // longer than a slip
  };
  const std::vector<std::string> header = {"60ft", "1320ft"};
  const LogLayout layout = *MatchHeader(header);
  auto run = std::make_unique<engine::SimulatedRun>();
  for (const Case& c : cases) {
    const std::vector<std::string> cells = {c.sixty, c.quarter};
    // A null pair leaves the choice to the estimate, and with these two columns 60-1320 is the one
    // pair there is. Text such as 1.5E0 or &HA is written anew from the value read, here 1.5 and
    // hexadecimal A as 10, while a plain decimal like 1.850 keeps its own digits.
    const RowResult row = EstimateRow(layout, cells, nullptr, *run);
    ASSERT_EQ(row.status, RowStatus::Estimated) << c.sixty;
    const RunPicture picture = PictureOfRow(layout, cells, 1, row, *run);
    EXPECT_EQ(picture.heading, c.heading);
    ASSERT_EQ(picture.entered.size(), 2u);
    EXPECT_NE(picture.heading.find(picture.entered[0].text + " s"), std::string::npos);
    EXPECT_NE(picture.heading.find(picture.entered[1].text + " s"), std::string::npos);
  }
}

TEST(PictureTitle, CutsLongNamesAndShowsWhatIsNotUtf8) {
  const std::vector<std::string> header = {"track", "60ft", "1320ft"};
  const LogLayout layout = *MatchHeader(header);
  const std::vector<std::string> cells = {std::string(200, 'x') + "\xff", "1.5", "10"};
  auto run = std::make_unique<engine::SimulatedRun>();
  const RowResult row = EstimateRow(layout, cells, nullptr, *run);
  // The row estimated from the other cells serves here too, as the two rows differ in the track
  // name alone.
  const std::vector<std::string> latinCells = {"Caf\xe9", "1.5", "10"};
  const RunPicture latin = PictureOfRow(layout, latinCells, 1, row, *run);
  EXPECT_EQ(latin.names, std::vector<std::string>{"Caf\uFFFD"});
  const RunPicture longName = PictureOfRow(layout, cells, 1, row, *run);
  EXPECT_EQ(longName.names, std::vector<std::string>{std::string(100, 'x') + "\u2026"});
}

// --- Every picture of real passes, checked on the page ----------------------

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The checks below are made here, apart from the layout's own: the curve is
// sampled every half pixel along its segments.
bool Meet(const Box& a, const Box& b) {
  // The comparisons are strict, so boxes that share just an edge do not meet: one from 0 to 10 and
  // one from 10 to 20 are apart.
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

bool Within(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

// Grows the box by half the stroke's width on each side and then tests points of the centre line,
// so that the drawn thickness counts. A curve of fewer than two points has no segment and meets
// nothing.
bool CurveMeets(const std::vector<Point>& curve, const Box& box, double halfWidth) {
  const auto inside = [&](double x, double y) {
    return x >= box.left - halfWidth && x <= box.left + box.width + halfWidth &&
           y >= box.top - halfWidth && y <= box.top + box.height + halfWidth;
  };
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const Point a = curve[i - 1], b = curve[i];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // A segment 3 px long gives 6 + 1 = 7 steps of 0.43 px. The added 1 also keeps the divisor
    // above 0 when two points coincide.
    const int samples = static_cast<int>(std::ceil(length / 0.5)) + 1;
    for (int k = 0; k <= samples; ++k) {
      const double s = static_cast<double>(k) / samples;
      if (inside(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y))) return true;
    }
  }
  return false;
}

Box SymbolBox(const Symbol& symbol) {
  return {symbol.at.x - plot::kSymbolReach, symbol.at.y - plot::kSymbolReach,
          2 * plot::kSymbolReach, 2 * plot::kSymbolReach};
}

// What a racer must be able to read at a glance: a title that fits the page
// with the heading whole, and each label where no curve, symbol, legend or
// other label is, inside its panel.
void ExpectReadable(const RunPicture& picture) {
  const PictureLayout page = LayOut(picture, plot::TableAdvance);
  ASSERT_FALSE(page.title.lines.empty());
  EXPECT_EQ(page.title.lines[0].text.rfind(picture.heading, 0), 0u) << page.title.lines[0].text;
  for (const plot::TextLine& line : page.title.lines) {
    EXPECT_LE(line.width, page.width - 20) << line.text;
    // The layout's stated width is held against a fresh measurement, so a line cannot pass the
    // check above by understating it; 1e-6 allows for rounding.
    EXPECT_LE(plot::TextWidth(line.text, line.style, plot::TableAdvance), line.width + 1e-6)
        << line.text;
  }
  EXPECT_LE(page.title.bottom, page.distance.box.top);
  EXPECT_FALSE(CurveMeets(page.distanceLine, page.legendBox, plot::kCurveWidth / 2));
  for (std::size_t i = 0; i < page.labels.size(); ++i) {
    const Label& label = page.labels[i];
    SCOPED_TRACE(label.text);
    EXPECT_TRUE(Within(label.box, page.distance.box) || Within(label.box, page.speed.box));
    EXPECT_FALSE(CurveMeets(page.distanceLine, label.box, plot::kCurveWidth / 2));
    EXPECT_FALSE(CurveMeets(page.speedLine, label.box, plot::kCurveWidth / 2));
    EXPECT_FALSE(Meet(label.box, page.legendBox));
    for (const Symbol& symbol : page.symbols) EXPECT_FALSE(Meet(label.box, SymbolBox(symbol)));
    for (std::size_t j = i + 1; j < page.labels.size(); ++j)
      EXPECT_FALSE(Meet(label.box, page.labels[j].box)) << page.labels[j].text;
    // Without this, a box narrower than its text could pass the overlap checks while the text
    // itself ran into something.
    EXPECT_GE(label.box.width, plot::TextWidth(label.text, label.style, plot::TableAdvance) - 1e-6);
  }
}

// Each row of a log, estimated with --pair auto and with every pair the row
// allows: their pictures checked.
void ExpectReadablePictures(const std::string& logText, std::size_t expectedPictures) {
  const CsvTable table = *ReadCsv(logText);
  const LogLayout layout = *MatchHeader(table.header);
  // One run serves all rows and pairs, so each picture is made and checked before the next
  // estimate overwrites the steps.
  auto run = std::make_unique<engine::SimulatedRun>();
  std::size_t pictures = 0, auto_ = 0;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    std::vector<const LogPair*> pairs{nullptr};
    for (const LogPair& pair : LogPairs()) pairs.push_back(&pair);
    for (const LogPair* pair : pairs) {
      const RowResult row = EstimateRow(layout, table.rows[r], pair, *run);
      if (row.status != RowStatus::Estimated) continue;
      SCOPED_TRACE("row " + std::to_string(r + 1) + " pair " +
                   (pair ? PairName(*pair) : std::string("auto")));
      ExpectReadable(PictureOfRow(layout, table.rows[r], r + 1, row, *run));
      ++pictures;
      if (pair == nullptr) ++auto_;
    }
  }
  // An exact count guards against a log whose rows are all skipped, which would otherwise pass
  // with nothing checked.
  EXPECT_EQ(auto_, expectedPictures);
  EXPECT_GE(pictures, auto_);
}

// Two rows are estimated: the first, with 12.60 / 8.05 = 1.57 inside the ratio window, and the
// third, by its 1/4 mile time and trap speed. The 60 ft time of 0.98 s is below the window's 1 s,
// and 1.9x is not a number.
TEST(ReadablePictures, TheReadmesSampleLog) {
  ExpectReadablePictures(
      "date,track,60ft,1/8,1/8 mph,ET,mph,notes\n"
      "2024-05-04,Santa Pod,1.85,8.05,86.1,12.60,107.2,lane 2\n"
      "2024-05-04,Santa Pod,0.98,,,10.00,,fast launch?\n"
      "2024-05-11,York,,,,12.87,106.6,ET only\n"
      "2024-05-11,York,1.9x,,,13.10,,typo\n",
      2);
}

TEST(ReadablePictures, RealPasses) {
  // Every pass gives at least the 1/8 or 1/4 mile time and trap speed.
  ExpectReadablePictures(ReadFile(SPRINTOVA_DATA_FOLDER "/real-slips.csv"), 4);
  ExpectReadablePictures(ReadFile(SPRINTOVA_DATA_FOLDER "/real-slips-more.csv"), 52);
}

// A slip with every name cell filled, long ones among them: the heading
// stays whole, and the names are cut to fit.
TEST(ReadablePictures, ATitleWithEveryNameFilled) {
  const std::string log =
      "date,track,event,class,car,driver,60ft,1/8,ET,mph\n"
      "2024-05-04,Santa Pod Raceway,FIA European Drag Racing Championship Finals,"
      "Pro Modified,1969 Chevrolet Camaro Supercharged Hemi,Johnathan Q. Longname-Smythe,"
      "1.85,8.05,12.60,107.2\n";
  ExpectReadablePictures(log, 1);
  const CsvTable table = *ReadCsv(log);
  const LogLayout layout = *MatchHeader(table.header);
  auto run = std::make_unique<engine::SimulatedRun>();
  const RowResult row = EstimateRow(layout, table.rows[0], nullptr, *run);
  const PictureLayout page =
      LayOut(PictureOfRow(layout, table.rows[0], 1, row, *run), plot::TableAdvance);
  ASSERT_EQ(page.title.lines.size(), 2u);
  // The automatic choice takes the 1/8 and 1/4 mile times, so the heading leaves out the 60 ft
  // time that the row also gives.
  EXPECT_EQ(page.title.lines[0].text, "Row 1: 1/8 mile 8.05 s, 1/4 mile 12.60 s");
  // The start alone is compared, since where the cut falls depends on the measured width of the
  // text.
  EXPECT_EQ(page.title.lines[1].text.rfind("2024-05-04 \u00B7 Santa Pod Raceway", 0), 0u)
      << page.title.lines[1].text;
}

}  // namespace
}  // namespace sprintova::slips
