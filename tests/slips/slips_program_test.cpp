// Whole runs of sprintova-slips through its seam: the exit statuses, an
// answer that cannot be written, running out of memory, and the progress
// meter against a clock the test moves.

#include "slips/slips_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "slips/log/csv_records.hpp"
#include "slips/rows/pair_choice.hpp"
#include "support/slips_run.hpp"

namespace sprintova::slips {
namespace {

using namespace std::chrono_literals;
using test_support::RunSlipsOn;
using test_support::SlipsOptions;
using test_support::SlipsRun;
using test_support::SlipsWorld;

// Each case pairs a whole log with the exit status it should end in. The log is a view of a string
// literal, which lives as long as the program, so the table at file scope can hold it without a
// copy.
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

// The statuses are checked against one rule: the answer is put in place unless the status is
// kExitError. A run that ends in kExitBadInput still commits its answer, because the rows beside
// the bad cell were answered.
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
  // This log is 12 + 200 * 7 = 1412 bytes, far below the limit set below, so it is the answer that
  // has to run out of room. Over 200 rows that takes an average of just over 50 bytes a row.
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
  // Both drawings throw instead of returning a failed Result, so the run has to cope with an
  // exception that passes through the painter's interface, not with an error handed back.
  process::Result<void> PaintRun(const plot::RunPicture&, plot::PictureFormat,
                                 const plot::ByteSink&) const override {
    throw std::bad_alloc();
  }
  process::Result<void> PaintSummary(const plot::SummaryPicture&, plot::PictureFormat,
                                     const plot::ByteSink&) const override {
    throw std::bad_alloc();
  }
};

TEST(RunSlips, RunningOutOfMemoryIsAMessageAndNoAnswer) {
  const HungryPainter painter;
  SlipsWorld world;
  // The world keeps a pointer to the painter, so the painter has to outlive the run.
  world.painter = &painter;
  Options options = SlipsOptions(2);
  options.plotFolder = testing::TempDir() + "slips-hungry-pictures";
  const SlipsRun run = RunSlipsOn("60ft,1320ft\n1.5,10\n1.6,11\n", options, world);
  // The folder goes before the checks. remove_all returns 0 for a path that does not exist, so
  // this holds whether or not the run got as far as making the folder.
  std::filesystem::remove_all(options.plotFolder);
  EXPECT_EQ(run.status, kExitError);
  EXPECT_FALSE(run.committed);
  EXPECT_EQ(run.messages, "sprintova-slips: out of memory\n");
}

// A log long enough that the meter, a second in, would be drawn where it
// may be: one row a second by the test's clock.
std::string SecondsLongLog(int rows) {
  // The rows are all alike and all can be estimated, so the account is known beforehand: 20 rows
  // give 20 estimated and none refused, missing or bad.
  std::string log = "60ft,1320ft\n";
  for (int i = 0; i < rows; ++i) log += "1.5,10\n";
  return log;
}

// The clock moves as in the terminal test below, but standardErrorIsTerminal stays at its default.
// Comparing the messages whole means that a single carriage return or erase sequence from a meter
// would fail the test.
TEST(RunSlips, NoMeterWhenStandardErrorIsNoTerminal) {
  SlipsWorld world;
  world.tick = 1s;
  const SlipsRun run = RunSlipsOn(SecondsLongLog(20), SlipsOptions(), world);
  ASSERT_EQ(run.status, kExitAnswered);
  EXPECT_EQ(run.messages,
            "sprintova-slips: 20 rows read: 20 estimated, 0 refused, 0 missing, "
            "0 bad input\n");
}

// The messages are read from the back: first the last erasure, then the summary that must follow
// it directly, then the last drawing before it.
TEST(RunSlips, TheMeterOnATerminalCountsEveryRowAndIsErasedBeforeTheSummary) {
  SlipsWorld world;
  world.standardErrorIsTerminal = true;
  world.tick = 1s;
  const SlipsRun run = RunSlipsOn(SecondsLongLog(5), SlipsOptions(), world);
  ASSERT_EQ(run.status, kExitAnswered);
  const std::size_t erased = run.messages.rfind("\r\x1b[K");
  ASSERT_NE(erased, std::string::npos) << run.messages;
  // The erase sequence is four bytes (carriage return, escape, bracket, K), so the summary has to
  // start at erased + 4. An rfind that may look at position 0 alone is a test for a prefix.
  EXPECT_EQ(run.messages.substr(erased + 4).rfind("sprintova-slips: 5 rows read", 0), 0u)
      << run.messages;
  // A drawing has its bracket right after the carriage return, while an erasure has the escape
  // byte between them, so this search cannot take an erasure for a drawing.
  const std::size_t lastDrawn = run.messages.rfind("\r[", erased);
  ASSERT_NE(lastDrawn, std::string::npos) << run.messages;
  // The last drawing must show all 5 rows and 5 s, one tick of the clock a row. It ends by
  // clearing the rest of the line, which removes what a longer earlier drawing may have left
  // there.
  EXPECT_EQ(run.messages.substr(lastDrawn, erased - lastDrawn),
            "\r" + ProgressLine(5, 5, 5s) + "\x1b[K");
}

TEST(RunSlips, NoMeterWhereTheAnswerGoesToTheSameTerminalOrTheRunIsQuiet) {
  SlipsWorld world;
  world.standardErrorIsTerminal = true;
  world.tick = 1s;
  // The copy is taken after the terminal and the tick are set, so the two worlds differ in one
  // flag, and the quiet run still has a terminal on which a meter could be drawn.
  SlipsWorld sameTerminal = world;
  sameTerminal.answerOnStandardErrorsTerminal = true;
  Options quiet = SlipsOptions();
  quiet.quiet = true;
  // The account may still be printed here, so the check looks just for the carriage return a meter
  // would need. The quiet run below has to print nothing at all.
  EXPECT_EQ(RunSlipsOn(SecondsLongLog(5), SlipsOptions(), sameTerminal).messages.find('\r'),
            std::string::npos);
  EXPECT_EQ(RunSlipsOn(SecondsLongLog(5), quiet, world).messages, "");
}

// A cell that is no number counts towards the account, so under quiet the exit status alone
// reports it outside the answer. A malformed log leaves no answer to look into, so its message is
// printed all the same.
TEST(RunSlips, QuietDropsTheAccountButNoError) {
  Options options = SlipsOptions();
  options.quiet = true;
  const SlipsRun answered = RunSlipsOn("60ft,1320ft\n1.5,10\n1.5x,10\n", options);
  EXPECT_EQ(answered.status, kExitBadInput);
  EXPECT_TRUE(answered.committed);
  EXPECT_EQ(answered.messages, "");
  const SlipsRun malformed = RunSlipsOn("60ft,1320ft\n1.5,\"10\n", options);
  EXPECT_EQ(malformed.status, kExitError);
  EXPECT_EQ(malformed.messages, "sprintova-slips: (standard input):2: unclosed quote\n");
}

// The delimiter is the one the program is told to use, which in the first four cases is not the
// one the log is written with. The message leaves out the program's name and the line end, which
// the test adds.
struct UnreadableCase {
  const char* what;
  std::string_view log;
  char delimiter;
  const char* message;
};

// A log the program cannot answer from says why, in one line, and is no
// answer at all.
const UnreadableCase kUnreadable[] = {
    {"semicolons read as commas", "date;60ft;1320ft\n2024;1.5;10\n", ',',
     "(standard input):1: the header names no column the program reads (found 1 column, "
     "\"date;60ft;1320ft\"); it holds a semicolon: try -d ';'"},
    {"and falling apart at a decimal comma", "date;60ft;1320ft\n2024;1,5;10\n", ',',
     "(standard input):1: the header names no column the program reads (found 1 column, "
     "\"date;60ft;1320ft\"); it holds a semicolon: try -d ';'"},
    {"tabs", "date\t60ft\t1320ft\n2024\t1.5\t10\n", ',',
     "(standard input):1: the header names no column the program reads (found 1 column, "
     "\"date\\t60ft\\t1320ft\"); it holds a tab: try -d tab"},
    {"commas read as semicolons", "date,60ft,1320ft\n2024,1.5,10\n", ';',
     "(standard input):1: the header names no column the program reads (found 1 column, "
     "\"date,60ft,1320ft\"); it holds a comma: try -d ','"},
    {"no time of the strip", "date,track,driver,lane,round\n2024,York,Ann,left,1\n", ',',
     "(standard input):1: the header names no column the program reads (found 5 columns, "
     "\"date\", \"track\", \"driver\", \"lane\", ...); name the times 60ft, 330ft, 660ft, "
     "1000ft, 1320ft and the trap speeds 660mph, 1320mph (other names: --columns)"},
    {"no pair", "date,1000ft,1320ft,660mph\n2024,10.875,12.8692,106.56\n", ',',
     "(standard input):1: the header has 1000ft, 1320ft and 660mph, and no two figures of one "
     "pair to estimate from (660ft with 1320ft, 60ft with 1320ft, 60ft with 660ft, 60ft with "
     "330ft, 1320ft with 1320mph or 660ft with 660mph)"},
};

// With the wrong delimiter the whole header line is one field, hence "found 1 column" in the first
// four cases. A tab is quoted as \t, and a header of five columns is cut after four names, so the
// message stays one readable line.
TEST(RunSlips, AHeaderItCannotAnswerFromIsOneLineAndStatus2) {
  for (const UnreadableCase& c : kUnreadable) {
    SCOPED_TRACE(c.what);
    Options options = SlipsOptions();
    options.delimiter = c.delimiter;
    const SlipsRun run = RunSlipsOn(c.log, options);
    EXPECT_EQ(run.status, kExitError);
    EXPECT_FALSE(run.committed);
    EXPECT_EQ(run.answer, "");
    EXPECT_EQ(run.messages, "sprintova-slips: " + std::string(c.message) + "\n");
  }
}

// The header does have a usable pair, 60ft with 1320ft, and the row could be estimated from it. A
// pair asked for by name is not swapped for another one: the run ends in an error that names the
// missing column.
TEST(RunSlips, APairTheHeaderLacksIsNamed) {
  Options options = SlipsOptions();
  options.pair = PairNamed("60-330");
  const SlipsRun run = RunSlipsOn("60ft,1320ft\n1.5,10\n", options);
  EXPECT_EQ(run.status, kExitError);
  EXPECT_EQ(run.messages,
            "sprintova-slips: (standard input):1: --pair 60-330 needs the columns 60ft and "
            "330ft, and the header has no 330ft\n");
}

TEST(RunSlips, AnotherDelimiterIsReadAndAnsweredWith) {
  for (const char delimiter : {';', '\t'}) {
    Options options = SlipsOptions();
    options.delimiter = delimiter;
    std::string log = "date;60ft;1320ft;note\n2024;1.50;10.00;\"a;b, c\"\n";
    // The replacement also reaches the semicolon inside the quoted note, so in both rounds the
    // note holds the delimiter itself and stays one field thanks to its quotes. The comma in it
    // must come through unharmed too.
    std::replace(log.begin(), log.end(), ';', delimiter);
    const SlipsRun run = RunSlipsOn(log, options);
    ASSERT_EQ(run.status, kExitAnswered) << run.messages;
    const auto read = ReadCsv(run.answer, delimiter);
    ASSERT_TRUE(read.ok());
    const CsvTable& answer = *read;
    ASSERT_EQ(answer.rows.size(), 1u);
    // The log's four columns come first, at 0 to 3, so the answer's own begin at 4. Had the answer
    // been written with another delimiter, these positions would not hold.
    EXPECT_EQ(answer.header[4], "pair");
    EXPECT_EQ(answer.rows[0][3], std::string("a") + delimiter + "b, c");
    EXPECT_EQ(answer.rows[0][5], "estimated");
    EXPECT_EQ(answer.rows[0][7], "1.5007195");  // est_60ft
  }
}

TEST(RunSlips, TheAccountsMeansAreOfMeasurementsAlone) {
  const SlipsRun run =
      RunSlipsOn("60ft,1320ft,mph\n1.5,10,140\n1.5,10,1e38\n1.5,10,0\n1.5,10,\n", SlipsOptions());
  ASSERT_EQ(run.status, kExitAnswered) << run.messages;
  EXPECT_NE(run.messages.find("sprintova-slips: err_1320mph: 1 value, mean -1.85 (absolute 1.85) "
                              "mph\n"),
            std::string::npos)
      << run.messages;
}

// A drawing that keeps count of the rows it was asked for.
class CountingPainter final : public plot::Painter {
 public:
  // The few bytes given to the sink are enough for a picture file to exist, which the test below
  // looks for. The summary's drawing is not counted, so the count is of runs alone.
  process::Result<void> PaintRun(const plot::RunPicture&, plot::PictureFormat,
                                 const plot::ByteSink& sink) const override {
    ++pictures;
    sink("a run");
    return {};
  }
  process::Result<void> PaintSummary(const plot::SummaryPicture&, plot::PictureFormat,
                                     const plot::ByteSink& sink) const override {
    sink("the log");
    return {};
  }
  // Mutable because the painter's methods are const, and atomic because a run with two jobs may
  // draw on two threads at once.
  mutable std::atomic<int> pictures = 0;
};

TEST(RunSlips, ARunThatPassesNoMarkGetsNoPicture) {
  const CountingPainter painter;
  SlipsWorld world;
  world.painter = &painter;
  Options options = SlipsOptions(2);
  options.plotFolder = testing::TempDir() + "slips-no-mark-pictures";
  // A row-1.svg left by an earlier run that was cut short would fail the check that no such file
  // exists, so the folder is cleared before the run as well as after it.
  std::filesystem::remove_all(options.plotFolder);
  // The 1/4 mile in 65,535 s: the fit's run reaches no mark in its 200 s.
  const SlipsRun run = RunSlipsOn("60ft,1320ft\n1.5,65535\n1.5,10\n", options, world);
  EXPECT_EQ(run.status, kExitAnswered) << run.messages;
  EXPECT_EQ(painter.pictures, 1);
  EXPECT_FALSE(std::filesystem::exists(options.plotFolder + "/row-1.svg"));
  // Pictures are named by the row's place in the log, counted from 1, so the second row keeps its
  // number although it is the only one drawn.
  EXPECT_TRUE(std::filesystem::exists(options.plotFolder + "/row-2.svg"));
  std::filesystem::remove_all(options.plotFolder);
}

TEST(RunSlips, TheTablesNotesKeepToTheTerminalsWidth) {
  Options options = SlipsOptions();
  options.format = OutputFormat::Table;
  SlipsWorld world;
  world.answerColumns = 50;
  const SlipsRun run = RunSlipsOn("60ft,1320ft\n0.9,6.5\n,10\n", options, world);
  ASSERT_EQ(run.status, kExitAnswered) << run.messages;
  // The two finds step over the first two lines of the table, leaving the rows. The first row's
  // note is cut so that the line, with its three dots, is exactly 50 characters; the second line
  // comes to 49 and is left whole.
  EXPECT_EQ(run.answer.substr(run.answer.find('\n', run.answer.find('\n') + 1) + 1),
            "  1 60-1320      refused   60-1320: 60 ft windo...\n"
            "  2              missing   60-1320: no 60 ft time\n");
}

}  // namespace
}  // namespace sprintova::slips

namespace sprintova::slips {
namespace {

// Gives the cell under the first column of that name, so a repeated name yields the leftmost. An
// unknown column fails the test but does not stop it: the caller goes on with an empty string. The
// row has to exist.
std::string At(const CsvTable& table, std::size_t row, std::string_view column) {
  for (std::size_t i = 0; i < table.header.size(); ++i)
    if (table.header[i] == column) return table.rows[row][i];
  ADD_FAILURE() << "no column " << column;
  return {};
}

// Works on its own copy of the text, so "1,8480861" is read as 1.8480861. It suits numbers without
// thousands separators, since each comma becomes a point, and text that is no number reads as 0.
float Comma(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return std::strtof(text.c_str(), nullptr);
}

// A European spreadsheet's export: semicolons between the fields, a comma
// for the decimal point, speeds in km/h. Its answer writes numbers so too,
// and opens back as a log that gives the same answer.
TEST(RunSlips, ADecimalCommaLogIsAnsweredInDecimalCommasAndReadsBack) {
  constexpr std::string_view kLog =
      "date;60';1/8;1/8 km/h;ET;1/4 km/h\n2024-05-04;1,85;8,05;138,6;12,60;172,5\n";
  Options options = SlipsOptions();
  options.delimiter = ';';
  const SlipsRun first = RunSlipsOn(kLog, options);
  ASSERT_EQ(first.status, kExitAnswered) << first.messages;
  const CsvTable answer = *(ReadCsv(first.answer, ';'));
  EXPECT_EQ(At(answer, 0, "pair"), "660-1320");
  EXPECT_EQ(At(answer, 0, "est_60ft"), "1,8480861");
  EXPECT_EQ(At(answer, 0, "fit_miss"), "-0,0010604858");
  // The trap speeds are read in km/h and answered in mph.
  EXPECT_NEAR(Comma(At(answer, 0, "err_1320mph")), 108.5755f - 172.5f / 1.609344f, 1e-3f);
  // The log has no point either, its date being written with dashes, so a point anywhere in the
  // answer would come from a number written the wrong way.
  EXPECT_EQ(first.answer.find('.'), std::string::npos) << first.answer;

  // Read back in, the answer's own columns are carried through and the
  // log's give the same figures.
  const SlipsRun second = RunSlipsOn(first.answer, options);
  ASSERT_EQ(second.status, kExitAnswered) << second.messages;
  const CsvTable again = *(ReadCsv(second.answer, ';'));
  // The first answer's columns are now part of the log, so the new ones of the same name get the
  // suffix _2. The cells are compared as text, so the figures must agree to the last digit.
  EXPECT_EQ(At(again, 0, "est_60ft_2"), At(answer, 0, "est_60ft"));
  EXPECT_EQ(At(again, 0, "est_1320ft_trap_2"), At(answer, 0, "est_1320ft_trap"));
  // The leading cells of the second answer, as many as the first answer had columns, must be the
  // first answer's row unchanged.
  EXPECT_EQ(std::vector<std::string>(again.rows[0].begin(),
                                     again.rows[0].begin() + answer.header.size()),
            answer.rows[0]);
}

// --units metric: every speed of the answer in km/h, its name saying so,
// each the mph answer's converted as a single; the times unchanged.
TEST(RunSlips, MetricUnitsWriteEverySpeedInKmh) {
  constexpr std::string_view kLog = "60ft,1/8,1/8 mph,ET,mph\n1.85,8.05,86.1,12.60,107.2\n";
  Options options = SlipsOptions();
  const CsvTable mph = *ReadCsv(RunSlipsOn(kLog, options).answer);
  options.units = Units::Metric;
  const SlipsRun run = RunSlipsOn(kLog, options);
  const CsvTable kmh = *ReadCsv(run.answer);
  // The first pair is spelled out so that the element type of the list can be deduced; the others
  // convert to it.
  for (const auto& [imperial, metric] :
       {std::pair{"est_60ft_mph", "est_60ft_kmh"}, {"est_1320ft_trap", "est_1320ft_trap_kmh"},
        {"err_660mph", "err_660kmh"}, {"err_1320mph", "err_1320kmh"}}) {
    SCOPED_TRACE(metric);
    // Exact equality is meant: the mph text must have digits enough to read back as the very
    // single that was converted, and the km/h text must do the same for the result.
    EXPECT_EQ(std::strtof(At(kmh, 0, metric).c_str(), nullptr),
              KmhOfMph(std::strtof(At(mph, 0, imperial).c_str(), nullptr)));
  }
  EXPECT_EQ(At(kmh, 0, "est_1320ft"), At(mph, 0, "est_1320ft"));
  EXPECT_EQ(At(kmh, 0, "fit_miss"), At(mph, 0, "fit_miss"));  // a time's miss
  EXPECT_NE(run.messages.find("err_1320kmh: 1 value, mean +2.21 (absolute 2.21) km/h"),
            std::string::npos)
      << run.messages;
  // And a log in km/h, read back, gives the 1/4 mile time and trap pair
  // what the mph log gives it, to a few thousandths.
  const std::string trapKmh = At(kmh, 0, "est_1320ft_trap_kmh");
  Options back = SlipsOptions();
  // The pair is fixed so that the estimate rests on the trap speed. The two logs then differ in
  // that speed's unit, which the header gives, and in the rounding of its digits.
  back.pair = PairNamed("1320-1320mph");
  const CsvTable fromMph =
      *ReadCsv(RunSlipsOn("ET,mph\n12.6," + At(mph, 0, "est_1320ft_trap") + "\n", back).answer);
  const CsvTable fromKmh = *ReadCsv(RunSlipsOn("ET,km/h\n12.6," + trapKmh + "\n", back).answer);
  EXPECT_NEAR(std::strtof(At(fromKmh, 0, "est_60ft").c_str(), nullptr),
              std::strtof(At(fromMph, 0, "est_60ft").c_str(), nullptr), 0.002f);
}

// The quotes keep "1,85" in one field, so the columns still line up and the trouble is one bad
// cell, not a malformed log. The explanation is in the answer, inside a quoted field, which is why
// each quote of the expected text is doubled.
TEST(RunSlips, ADecimalCommaReadWithTheCommaAsDelimiterSaysHowToReadIt) {
  const SlipsRun run = RunSlipsOn("date,60ft,ET\n2024,\"1,85\",12.6\n", SlipsOptions());
  EXPECT_EQ(run.status, kExitBadInput);
  EXPECT_NE(run.answer.find("column \"\"60ft\"\": \"\"1,85\"\" is not a number (a decimal comma? "
                            "read a log whose fields a semicolon separates with -d ';')"),
            std::string::npos)
      << run.answer;
}

// Columns are counted from 1 in the message. The row is still answered, since 60ft and ET make a
// pair without the unknown column. Just the first line is compared, as the account comes after it.
TEST(RunSlips, AColumnThatLooksLikeATimingFigureIsToldOnce) {
  const SlipsRun run = RunSlipsOn("60ft,100 m,ET\n1.5,3.2,10\n", SlipsOptions());
  EXPECT_EQ(run.status, kExitAnswered);
  EXPECT_EQ(run.messages.substr(0, run.messages.find('\n')),
            "sprintova-slips: (standard input):1: column 2 \"100 m\" looks like a timing figure "
            "but names none the program reads (--columns lists them); its cells are carried "
            "through");
}

}  // namespace
}  // namespace sprintova::slips
