// Whole runs of sprintova-slips through its seam: the exit statuses, an
// answer that cannot be written, running out of memory, and the progress
// meter against a clock the test moves.

#include "slips/slips_program.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "support/slips_run.hpp"

namespace sprintova::slips {
namespace {

using namespace std::chrono_literals;
using test_support::RunSlipsOn;
using test_support::SlipsOptions;
using test_support::SlipsRun;
using test_support::SlipsWorld;

struct StatusCase {
  const char* what;
  std::string_view log;
  int status;
};

// A refused or missing row is an answer; a cell that is no number is the
// racer's to fix; a log that is no CSV is no answer at all.
const StatusCase kStatuses[] = {
    {"every row refused", "60ft,1320ft\n0.9,10\n0.8,9\n", kExitAnswered},
    {"estimated, missing and refused rows", "60ft,1320ft\n1.5,10\n,10\n0.9,10\n", kExitAnswered},
    {"one bad row among estimated ones", "60ft,1320ft\n1.5,10\n1.5x,10\n", kExitBadInput},
    {"a bad row beside a refused one", "60ft,1320ft\n0.9,10\nfast,10\n", kExitBadInput},
    {"malformed", "60ft,1320ft\n1.5,10\n1.5,\"10\n", kExitError},
    {"a header naming a column twice", "et,1320ft\n10,10\n", kExitError},
};

TEST(RunSlips, ExitStatusSaysWhetherEveryRowWasAnswered) {
  for (const StatusCase& c : kStatuses) {
    SCOPED_TRACE(c.what);
    const SlipsRun run = RunSlipsOn(c.log, SlipsOptions());
    EXPECT_EQ(run.status, c.status) << run.messages;
    EXPECT_EQ(run.committed, c.status != kExitError);
    if (c.status == kExitError) {
      EXPECT_EQ(run.answer, "");
    }
  }
}

TEST(RunSlips, AMalformedLogIsNamedWithItsLineAndGetsNoAnswer) {
  for (unsigned jobs : {1u, 4u}) {
    const SlipsRun run = RunSlipsOn("60ft,1320ft\n1.5,10\n1.5,\"10\n1.6,11\n", SlipsOptions(jobs));
    EXPECT_EQ(run.messages, "sprintova-slips: (standard input):3: unclosed quote\n");
    EXPECT_EQ(run.answer, "");
  }
}

TEST(RunSlips, AnAnswerThatCannotBeWrittenIsAnErrorAndNotPutInPlace) {
  std::string log = "60ft,1320ft\n";
  for (int i = 0; i < 200; ++i) log += "1.5,10\n";
  SlipsWorld world;
  world.writableBytes = 10000;  // the header and a few rows
  const SlipsRun run = RunSlipsOn(log, SlipsOptions(4), world);
  EXPECT_EQ(run.status, kExitError);
  EXPECT_FALSE(run.committed);
  EXPECT_EQ(run.messages, "sprintova-slips: (standard output): No space left on device\n");
}

// A drawing that runs out of memory on the worker that asked for it.
class HungryPainter final : public plot::Painter {
 public:
  std::optional<std::string> PaintRun(const plot::RunPicture&, plot::PictureFormat,
                                      const plot::ByteSink&) const override {
    throw std::bad_alloc();
  }
};

TEST(RunSlips, RunningOutOfMemoryIsAMessageAndNoAnswer) {
  const HungryPainter painter;
  SlipsWorld world;
  world.painter = &painter;
  Options options = SlipsOptions(2);
  options.plotFolder = testing::TempDir() + "slips-hungry-pictures";
  const SlipsRun run = RunSlipsOn("60ft,1320ft\n1.5,10\n1.6,11\n", options, world);
  std::filesystem::remove_all(options.plotFolder);
  EXPECT_EQ(run.status, kExitError);
  EXPECT_FALSE(run.committed);
  EXPECT_EQ(run.messages, "sprintova-slips: out of memory\n");
}

// A log long enough that the meter, a second in, would be drawn where it
// may be: one row a second by the test's clock.
std::string SecondsLongLog(int rows) {
  std::string log = "60ft,1320ft\n";
  for (int i = 0; i < rows; ++i) log += "1.5,10\n";
  return log;
}

TEST(RunSlips, NoMeterWhenStandardErrorIsNoTerminal) {
  SlipsWorld world;
  world.tick = 1s;
  const SlipsRun run = RunSlipsOn(SecondsLongLog(20), SlipsOptions(), world);
  ASSERT_EQ(run.status, kExitAnswered);
  EXPECT_EQ(run.messages,
            "sprintova-slips: 20 rows read: 20 estimated, 0 refused, 0 missing, "
            "0 bad input\n"
            "sprintova-slips: err_60ft: 20 values, mean error 0.0007195473, "
            "mean absolute error 0.0007195473\n");
}

TEST(RunSlips, TheMeterOnATerminalCountsEveryRowAndIsErasedBeforeTheSummary) {
  SlipsWorld world;
  world.standardErrorIsTerminal = true;
  world.tick = 1s;
  const SlipsRun run = RunSlipsOn(SecondsLongLog(5), SlipsOptions(), world);
  ASSERT_EQ(run.status, kExitAnswered);
  const std::size_t erased = run.messages.rfind("\r\x1b[K");
  ASSERT_NE(erased, std::string::npos) << run.messages;
  EXPECT_EQ(run.messages.substr(erased + 4).rfind("sprintova-slips: 5 rows read", 0), 0u)
      << run.messages;
  const std::size_t lastDrawn = run.messages.rfind("\r[", erased);
  ASSERT_NE(lastDrawn, std::string::npos) << run.messages;
  EXPECT_EQ(run.messages.substr(lastDrawn, erased - lastDrawn),
            "\r" + ProgressLine(5, 5, 5s) + "\x1b[K");
}

}  // namespace
}  // namespace sprintova::slips
