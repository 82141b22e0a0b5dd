#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "console/console.hpp"
#include "dialogue/program.hpp"
#include "dialogue/time_entry.hpp"
#include "support/screen_rows.hpp"
#include "support/test_backend.hpp"

namespace sprintova::dialogue {
namespace {

using test_support::RowText;

using console::CellGrid;
using test_support::TestBackend;

// Runs the whole program on the keys that the test queued.
class DialogueTest : public ::testing::Test {
 protected:
  int Run() {
    console::Console console(backend);
    try {
      RunProgram(console);
    } catch (const console::ProgramEnd& end) {
      cursorRow = console.cursorRow();
      cursorColumn = console.cursorColumn();
      return end.status;
    }
    return -1;
  }
  const CellGrid& Cleared(std::size_t index) const { return backend.clearedScreens.at(index); }
  const CellGrid& Last() const { return backend.shown; }

  TestBackend backend;
  int cursorRow = 0, cursorColumn = 0;
};

TEST_F(DialogueTest, QuitAtTheMenuLeavesAnEmptyScreen) {
  backend.Type(" 0\r");
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(backend.clearedScreens.size(), 2u);  // title, menu
  EXPECT_EQ(RowText(Cleared(0), 3), "          Sprintova - Version 1.6");
  EXPECT_EQ(RowText(Cleared(1), 10), "Please choose which inputs you would like to give");
  EXPECT_EQ(RowText(Cleared(1), 19), "? 0");
  EXPECT_TRUE(console::IsBlank(Last()));
  EXPECT_EQ(cursorRow, 10);
  EXPECT_EQ(cursorColumn, 1);
}

TEST_F(DialogueTest, EnterAloneAndFractionsBelowAHalfQuitToo) {
  for (const char* answer : {"\r", "0.4\r"}) {
    SCOPED_TRACE(answer);
    TestBackend fresh;
    fresh.Type(" ");
    fresh.Type(answer);
    console::Console console(fresh);
    EXPECT_THROW(RunProgram(console), console::ProgramEnd);
    EXPECT_TRUE(console::IsBlank(fresh.shown));
  }
}

TEST_F(DialogueTest, AcceptedPairShowsTheReportAndYesReturnsToTheMenu) {
  backend.Type(" 3\r1.50\r10.00\ry\r0\r");
  EXPECT_EQ(Run(), 0);
  // title, menu, time entry, progress line, report, menu again: the title
  // comes only once
  ASSERT_EQ(backend.clearedScreens.size(), 6u);
  EXPECT_EQ(RowText(Cleared(2), 10), "Enter 60 ft time ? 1.50");
  EXPECT_EQ(RowText(Cleared(2), 11), "");
  EXPECT_EQ(RowText(Cleared(2), 12), "Enter 1/4 mile time ? 10.00");
  EXPECT_EQ(RowText(Cleared(3), 10), "Calculating...");
  EXPECT_EQ(RowText(Cleared(4), 23), "Again (Y/N)? y");
  EXPECT_EQ(RowText(Cleared(4), 2), "Here are my ESTIMATES:");  // moved up one row
  for (std::size_t later = 1; later < backend.clearedScreens.size(); ++later)
    EXPECT_NE(RowText(Cleared(later), 3), "          Sprintova - Version 1.6") << later;
  EXPECT_EQ(RowText(Cleared(5), 10), "Please choose which inputs you would like to give");
}

TEST_F(DialogueTest, NoLeavesTheReportOnViewMovedUpOneRow) {
  backend.Type(" 3\r1.50\r10.00\rn\r");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(RowText(Last(), 2), "Here are my ESTIMATES:");
  EXPECT_EQ(RowText(Last(), 23), "Again (Y/N)? n");
  EXPECT_EQ(RowText(Last(), 24), "");
}

TEST_F(DialogueTest, AnyAnswerButASingleYEnds) {
  for (const char* answer : {"N", "", "YES", "yy", "x"}) {
    SCOPED_TRACE(answer);
    TestBackend fresh;
    fresh.Type(" 3\r1.50\r10.00\r");
    fresh.Type(answer);
    fresh.Type("\r3\r");  // a menu answer that must never be read
    console::Console console(fresh);
    EXPECT_THROW(RunProgram(console), console::ProgramEnd);
    EXPECT_EQ(fresh.clearedScreens.size(), 4u);  // the report is never cleared
  }
}

TEST_F(DialogueTest, RefusedPairShowsTheRejectionScreenAndReturnsToTheMenu) {
  backend.Type(" 1\r0.99\r5\r");
  backend.Type("k");  // the key that ends the rejection screen
  backend.Type("0\r");
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(backend.clearedScreens.size(), 5u);
  const CellGrid& refused = Cleared(3);
  EXPECT_EQ(RowText(refused, 10), "Values NOT within reasonable range for calculation...");
  EXPECT_EQ(RowText(refused, 11), "");
  EXPECT_EQ(RowText(refused, 12), "Press Any Key To Try Again");
}

// Each case is a menu choice and two typed times: accepted pairs reach
// "Calculating...", refused ones the rejection screen.
struct PairCase {
  const char* keys;
  bool accepted;
};

TEST_F(DialogueTest, PairsThatTheFitCannotUseAreRefusedLikeImplausibleOnes) {
  const PairCase cases[] = {
      {"1\r1.5\r0\r", false},        // a second time of zero
      {"2\r1.5\r-6\r", false},       // a negative second time
      {"4\r0\r0\r", false},          // no 1/8 mile time, no ratio
      {"4\r-10\r-15\r", false},      // negative times with a plausible ratio
      {"1\r1.5\r1E-40\r", false},    // so small that a scale leaves the single range
      {"1\r1.5\r4\r", true},
      {"4\r10\r15\r", true},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.keys);
    TestBackend fresh;
    fresh.Type(" ");
    fresh.Type(c.keys);
    fresh.Type("k0\r");
    console::Console console(fresh);
    EXPECT_THROW(RunProgram(console), console::ProgramEnd);
    ASSERT_GE(fresh.clearedScreens.size(), 4u);
    const std::string shown = RowText(fresh.clearedScreens[3], 10);
    EXPECT_EQ(shown, c.accepted ? "Calculating..."
                                : "Values NOT within reasonable range for calculation...");
  }
}

TEST_F(DialogueTest, BreakAtATimePromptEndsAfterAKey) {
  backend.Type(" 4\r");
  backend.Type("\x03");
  backend.TypedLater();
  backend.Type("k3\r");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(RowText(Last(), 10), "Enter 1/8 mile time ? *Break*");
  EXPECT_EQ(RowText(Last(), 11), "Hit any key to return to system");
  EXPECT_EQ(backend.clearedScreens.size(), 2u);
}

TEST(EnterTimes, TimesNotAskedForKeepTheirEarlierValues) {
  TestBackend backend;
  backend.Type("1.5\r4\r");
  console::Console console(backend);
  ProgramState state;
  state.enteredTimes = {9.0f, 9.0f, 10.0f, 15.0f};
  state.inputChoice = 1;
  console.MoveCursor(10, 1);
  EnterTimes(console, state, *engine::PairOfChoice(1));
  EXPECT_EQ(state.enteredTimes.time60, 1.5f);
  EXPECT_EQ(state.enteredTimes.time330, 4.0f);
  EXPECT_EQ(state.enteredTimes.time660, 10.0f);
  EXPECT_EQ(state.enteredTimes.time1320, 15.0f);
  EXPECT_EQ(console.cursorRow(), 10);
  EXPECT_TRUE(console::IsBlank(console.cells()));
}

TEST_F(DialogueTest, AfterARefusalTheTimesFromRestReadZeroUntilTheNextRun) {
  // A full run, then a refused pair, then a run whose 1/4 mile figures the
  // simulation never reaches: its times from rest must not show the first
  // run's values.
  backend.Type(" 3\r1.50\r10.00\ry\r1\r0.5\r1\rk");
  backend.Type("4\r300\r450\rn\r");
  EXPECT_EQ(Run(), 0);
  // 140 mph is never reached by this slow run, and 125 neither.
  const std::string values = RowText(Last(), 18);
  EXPECT_EQ(values.substr(values.size() - 19), "  :  0.0  :  0.0  :");
}

// However deep inside the program memory runs out, the end is the console's
// own fatal error, with its report and final wait, and status 0.
TEST(ProgramEnds, RunningOutOfMemoryIsTheFatalOutOfStringSpace) {
  TestBackend backend;
  backend.Type(" 3");
  backend.onKey = [](const console::KeyText& key) {
    if (key == "3") throw std::bad_alloc();
  };
  backend.TypedLater();
  backend.Type("k");
  console::Console console(backend);
  EXPECT_EQ(RunProgramToEnd(console), 0);
  const std::string report =
      "Out of string space in line No line number in module MIRQUADE at address 4F53:0005";
  EXPECT_EQ(RowText(backend.shown, 20), report.substr(0, 80));
  EXPECT_EQ(RowText(backend.shown, 21), report.substr(80));
  EXPECT_EQ(RowText(backend.shown, 23), "Hit any key to return to system");
  EXPECT_TRUE(backend.ended);
}

// Any other exception is a fault of the program's own, which must not pass
// for one of its ends: it reaches the caller.
TEST(ProgramEnds, AnyOtherExceptionPassesOnToTheCaller) {
  TestBackend backend;
  backend.Type(" 3");
  backend.onKey = [](const console::KeyText& key) {
    if (key == "3") throw std::runtime_error("a fault");
  };
  console::Console console(backend);
  EXPECT_THROW(RunProgramToEnd(console), std::runtime_error);
}

}  // namespace
}  // namespace sprintova::dialogue
