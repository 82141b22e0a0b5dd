#include "slips/answer/progress.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprintova::slips {
namespace {

using std::chrono::milliseconds;

struct LineCase {
  std::size_t done, total;
  milliseconds elapsed;
  const char* line;
};

const LineCase kLines[] = {
    {0, 20000, milliseconds(1000), "[                    ]      0/20000 rows"},
    {5000, 20000, milliseconds(2000),
     "[#####               ]   5000/20000 rows    2500 rows/s  0:06 left"},
    {19999, 20000, milliseconds(8000),
     "[################### ]  19999/20000 rows    2500 rows/s  0:01 left"},
    {20000, 20000, milliseconds(8000),
     "[####################]  20000/20000 rows    2500 rows/s  0:00 left"},
    {1000, 1000000, milliseconds(1000),
     "[                    ]   1000/1000000 rows    1000 rows/s  16:39 left"},
};

TEST(ProgressLine, ShowsRowsDoneRateAndTimeLeft) {
  for (const LineCase& c : kLines) EXPECT_EQ(ProgressLine(c.done, c.total, c.elapsed), c.line);
}

struct NarrowCase {
  std::size_t most;
  const char* line;
};

// The bar goes first, then the rate, then the time left.
const NarrowCase kNarrow[] = {
    {200, "[#####               ]   5000/20000 rows    2500 rows/s  0:06 left"},
    {66, "[#####               ]   5000/20000 rows    2500 rows/s  0:06 left"},
    {65, "5000/20000 rows  2500 rows/s  0:06 left"},
    {38, "5000/20000 rows  0:06 left"},
    {25, "5000/20000 rows"},
    {9, "5000/2000"},
};

TEST(ProgressLine, KeepsWithinTheColumnsItIsGiven) {
  for (const NarrowCase& c : kNarrow)
    EXPECT_EQ(ProgressLine(5000, 20000, milliseconds(2000), c.most), c.line) << c.most;
}

class Meter : public ::testing::Test {
 protected:
  ProgressMeter Make(bool shown, MeterTerminal terminal = {}) {
    return ProgressMeter(
        100, shown, [this](std::string_view text) { drawn.emplace_back(text); }, start,
        std::move(terminal));
  }
  ProgressClock::time_point start{};
  std::vector<std::string> drawn;
};

TEST_F(Meter, StaysQuietForTheFirstSecondThenRedrawsAtMostTenTimesASecond) {
  ProgressMeter meter = Make(true);
  meter.Update(10, start + milliseconds(900));
  EXPECT_TRUE(drawn.empty());
  meter.Update(20, start + milliseconds(1000));
  meter.Update(21, start + milliseconds(1050));
  meter.Update(30, start + milliseconds(1100));
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], "\r" + ProgressLine(20, 100, milliseconds(1000)) + "\x1b[K");
  EXPECT_EQ(drawn[1], "\r" + ProgressLine(30, 100, milliseconds(1100)) + "\x1b[K");
  meter.Finish();
  EXPECT_EQ(drawn.back(), "\r\x1b[K");
}

TEST_F(Meter, NoDrawingWrapsOnANarrowTerminal) {
  std::size_t columns = 50;
  ProgressMeter meter = Make(true, {[&] { return columns; }, true});
  meter.Update(20, start + milliseconds(1000));
  columns = 30;  // the window narrowed
  meter.Update(30, start + milliseconds(1200));
  ASSERT_EQ(drawn.size(), 2u);
  const std::string first = ProgressLine(20, 100, milliseconds(1000), 49);
  const std::string second = ProgressLine(30, 100, milliseconds(1200), 29);
  ASSERT_GT(first.size(), 30u);  // wider than the terminal is now
  EXPECT_EQ(drawn[0], "\r" + first + "\x1b[K");
  // The first drawing, wrapped onto two lines by the narrower terminal, is
  // erased from the line above the cursor before the new one is drawn.
  const std::string erasedAbove = "\r\x1b[K\x1b[A";
  EXPECT_EQ(drawn[1], erasedAbove + "\r" + second + "\x1b[K");
  EXPECT_LE(second.size(), 29u);  // within one column less than the width
  columns = 20;  // and narrower still: the end erases the second one's two lines
  meter.Finish();
  EXPECT_EQ(drawn.back(), erasedAbove + "\r\x1b[K");
}

TEST_F(Meter, ADumbTerminalIsErasedWithBlanksAndNoEscapeCodes) {
  ProgressMeter meter = Make(true, {[] { return std::size_t{80}; }, false});
  meter.Update(20, start + milliseconds(1000));
  meter.Update(100, start + milliseconds(100000));  // the time left shorter
  meter.Finish();
  ASSERT_EQ(drawn.size(), 3u);
  const std::string first = ProgressLine(20, 100, milliseconds(1000), 79);
  const std::string second = ProgressLine(100, 100, milliseconds(100000), 79);
  EXPECT_EQ(drawn[0], "\r" + first);
  // Blanks over what the longer drawing left beyond this one.
  EXPECT_EQ(drawn[1], "\r" + second + std::string(first.size() - second.size(), ' '));
  EXPECT_EQ(drawn[2], "\r" + std::string(first.size(), ' ') + "\r");
  for (const std::string& text : drawn) EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST_F(Meter, NoDrawingWrapsOnADumbTerminalThatNarrowed) {
  // Blanks go over what a drawing on the wider terminal left, but never
  // past the narrower one's width.
  std::size_t columns = 80;
  ProgressMeter meter = Make(true, {[&] { return columns; }, false});
  meter.Update(20, start + milliseconds(1000));
  columns = 30;
  meter.Update(30, start + milliseconds(1200));
  meter.Finish();
  ASSERT_EQ(drawn.size(), 3u);
  ASSERT_GT(drawn[0].size(), 1 + 29u);
  for (std::size_t i = 1; i < drawn.size(); ++i) {
    std::string shown = drawn[i];
    std::erase(shown, '\r');
    EXPECT_LE(shown.size(), 29u) << i;
  }
}

TEST_F(Meter, DrawsNothingWhereItIsNotShownOrAShortRunNeverDrewIt) {
  ProgressMeter hidden = Make(false);
  hidden.Update(50, start + milliseconds(5000));
  hidden.Finish();
  ProgressMeter quick = Make(true);
  quick.Update(100, start + milliseconds(300));
  quick.Finish();
  EXPECT_TRUE(drawn.empty());
}

}  // namespace
}  // namespace sprintova::slips
