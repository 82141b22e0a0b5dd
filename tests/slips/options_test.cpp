/*
 * Gives argument lists to ParseCommandLine and examines the CommandLine that comes back. Where the
 * program is to run, its options are set; otherwise they are empty, and status, out and err say
 * how to end: status 0 with text in out for --help, --version and --columns, kExitError with a
 * message in err for a refusal. The tests go through Parse, which stands in for the program's
 * surroundings with a fixed number of jobs and a flag for a terminal. Most are tables, so a new
 * spelling or refusal is usually one more row.
 */
#include "slips/options.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {
namespace {

// Puts the program's name first, as in main's arguments, so the cases list only what follows it.
// The 6 is the number of jobs used when none is asked for, which Defaults expects back. Unlike
// main's array, this one has no null pointer after the last argument, so the parser must go by the
// count.
CommandLine Parse(std::vector<const char*> args, bool standardOutputIsTerminal = false) {
  args.insert(args.begin(), "sprintova-slips");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), 6, standardOutputIsTerminal);
}

TEST(CommandLine, Defaults) {
  const CommandLine line = Parse({});
  ASSERT_TRUE(line.options);
  EXPECT_EQ(line.options->input, "-");
  EXPECT_EQ(line.options->output, "-");
  EXPECT_EQ(line.options->format, OutputFormat::Csv);
  // Null stands for no pair chosen by name; --pair=auto gives the same.
  EXPECT_EQ(line.options->pair, nullptr);
  EXPECT_EQ(line.options->jobs, 6u);
  EXPECT_EQ(line.options->checks, CheckSet::Dialogue);
  EXPECT_EQ(line.options->delimiter, ',');
  EXPECT_FALSE(line.options->quiet);
}

// What decides the format, in order: a --format given, then whether the answer goes to a terminal.
// With -o answer.csv it goes to a file, so the result is CSV even at a terminal, while -o - still
// means standard output and gives a table.
struct FormatCase {
  std::vector<const char*> args;
  bool standardOutputIsTerminal;
  OutputFormat format;
};

// A table for a reader at a terminal; CSV for a pipe, a file or a script
// that asks for it.
const FormatCase kFormats[] = {
    {{}, true, OutputFormat::Table},
    {{}, false, OutputFormat::Csv},
    {{"-o", "answer.csv"}, true, OutputFormat::Csv},
    {{"-o", "-"}, true, OutputFormat::Table},
    {{"--format", "csv"}, true, OutputFormat::Csv},
    {{"--format", "json"}, true, OutputFormat::Json},
    {{"--format", "table"}, false, OutputFormat::Table},
    {{"--format", "table", "-o", "answer.txt"}, false, OutputFormat::Table},
};

TEST(CommandLine, TheFormatIsATableOnlyWhereTheAnswerGoesToATerminal) {
  for (const FormatCase& c : kFormats) {
    const CommandLine line = Parse(c.args, c.standardOutputIsTerminal);
    ASSERT_TRUE(line.options) << line.err;
    EXPECT_EQ(line.options->format, c.format)
        << c.args.size() << " arguments, terminal " << c.standardOutputIsTerminal;
  }
}

struct DelimiterCase {
  // "\\t" is two characters, a backslash and a t, as a shell passes them on; "\t" is the tab
  // itself. Both give a tab, as does the word.
  const char* given;
  char delimiter;
};

// A tab is awkward to type: it has a word and an escape of its own.
const DelimiterCase kDelimiters[] = {
    {",", ','}, {";", ';'}, {"tab", '\t'}, {"\\t", '\t'}, {"\t", '\t'}, {"|", '|'}, {" ", ' '},
};

TEST(CommandLine, TakesADelimiterAsACharacterOrAsTheTabsNames) {
  for (const DelimiterCase& c : kDelimiters) {
    for (const char* option : {"-d", "--delimiter"}) {
      const CommandLine line = Parse({option, c.given});
      ASSERT_TRUE(line.options) << c.given << ": " << line.err;
      EXPECT_EQ(line.options->delimiter, c.delimiter) << c.given;
    }
  }
}

TEST(CommandLine, ColumnsListsTheRecognisedColumnsAndEnds) {
  const CommandLine line = Parse({"--columns"});
  // No options, yet status 0: there is nothing to run, but it is no error either.
  EXPECT_FALSE(line.options);
  EXPECT_EQ(line.status, 0);
  EXPECT_EQ(line.out.substr(0, line.out.find('\n')), "60ft: 60, 60', 60 feet, Sixty, 18.29 m");
  // The finish line's bare names go where --track puts them.
  EXPECT_NE(line.out.find(", Fourth_MPH, 402 m mph, MPH, trap\n"), std::string::npos) << line.out;
  // MPH and trap belong to the finish line's speed, so they move from Fourth_MPH to Eighth_MPH
  // with the track. The line end in the text searched for makes sure they close their line.
  const CommandLine eighth = Parse({"--columns", "--track", "eighth"});
  EXPECT_NE(eighth.out.find(", Eighth_MPH, 201 m mph, MPH, trap\n"), std::string::npos)
      << eighth.out;
  EXPECT_NE(line.out.find("km/h"), std::string::npos);
}

TEST(CommandLine, EveryOptionInItsShortAndLongForm) {
  const CommandLine line = Parse({"log.csv", "-o", "out.json", "--format", "json", "--pair",
                                  "60-660", "-j", "3", "--checks", "model", "-d", ";", "-q"});
  ASSERT_TRUE(line.options) << line.err;
  EXPECT_EQ(line.options->checks, CheckSet::Model);
  EXPECT_EQ(line.options->delimiter, ';');
  EXPECT_TRUE(line.options->quiet);
  EXPECT_EQ(line.options->input, "log.csv");
  EXPECT_EQ(line.options->output, "out.json");
  EXPECT_EQ(line.options->format, OutputFormat::Json);
  // Compares pointers: the options must refer to the very pair that PairNamed gives.
  EXPECT_EQ(line.options->pair, PairNamed("60-660"));
  EXPECT_EQ(line.options->jobs, 3u);
  // Neither --track nor --units was given, so these are the defaults, which the test of defaults
  // leaves out.
  EXPECT_EQ(line.options->track, Track::Quarter);
  EXPECT_EQ(line.options->units, Units::Imperial);

  const CommandLine slip = Parse({"--pair", "1320-1320mph", "--track", "eighth", "--units",
                                  "metric"});
  ASSERT_TRUE(slip.options) << slip.err;
  EXPECT_EQ(slip.options->pair, PairNamed("1320-1320mph"));
  EXPECT_EQ(slip.options->track, Track::Eighth);
  EXPECT_EQ(slip.options->units, Units::Metric);
  EXPECT_EQ(Parse({"--track=1000"}).options->track, Track::Thousand);

  // The lone "-" among the options is taken as the input, not as an option.
  const CommandLine longForms = Parse({"--output=x.csv", "--jobs=1", "--pair=auto", "-",
                                       "--checks=dialogue", "--delimiter=tab", "--quiet"});
  ASSERT_TRUE(longForms.options) << longForms.err;
  EXPECT_EQ(longForms.options->delimiter, '\t');
  EXPECT_TRUE(longForms.options->quiet);
  EXPECT_EQ(longForms.options->output, "x.csv");
  EXPECT_EQ(longForms.options->jobs, 1u);
  EXPECT_EQ(longForms.options->pair, nullptr);
  EXPECT_EQ(longForms.options->input, "-");
}

struct RefusedCase {
  std::vector<const char*> args;
  // Need only occur somewhere in the message, so a row can fix just the part that matters: the
  // value refused, or the option's long name even where the short one was given.
  const char* says;
};

TEST(CommandLine, RefusesWhatItDoesNotKnowWithStatus2) {
  // A value that starts with a dash is still the option's value: -j -3 is refused as a number, not
  // as an unknown option. As a delimiter, a letter, a digit, a quote and a line break are refused,
  // while the space and the bar are taken.
  const RefusedCase kRefused[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"--format", "xml"}, "xml"},
      {{"--pair", "60-1000"}, "60-1000"},
      {{"--pair", "1320mph"}, "1320mph"},
      {{"--track", "mile"}, "mile"},
      {{"--track="}, "--track"},
      {{"--units", "km/h"}, "km/h"},
      {{"-j", "0"}, "--jobs"},
      {{"-j", "many"}, "--jobs: 'many' is not a number"},
      {{"-j", "-3"}, "--jobs: '-3' is not a number"},
      {{"-j", "2000"}, "--jobs: Value 2000 not in range 1 to 1024"},
      {{"a.csv", "b.csv"}, "b.csv"},
      {{"-o"}, "--output"},
      // An unset variable in a script: the answer must not go nowhere.
      {{"-o", ""}, "--output: an empty path names no file"},
      {{"--output="}, "--output"},
      // The "=" form with nothing after it takes no next argument as its
      // value: a script's --output=$OUT with OUT unset must not write over
      // the log named next.
      {{"--output=", "vv.csv"}, "--output: an empty path names no file"},
      {{"--plot=", "log.csv"}, "--plot: an empty path names no file"},
      {{"--jobs=", "log.csv"}, "--jobs: '' is not a number"},
      {{"--format=", "log.csv"}, "--format"},
      {{"--delimiter=", "log.csv"}, "--delimiter"},
      {{"--plot", ""}, "--plot: an empty path names no file"},
      {{""}, "FILE: an empty path names no file"},
      {{"--checks", "none"}, "none"},
      {{"-d", ";;"}, "';;'"},
      {{"-d", "x"}, "'x'"},
      {{"-d", "7"}, "'7'"},
      {{"-d", "\""}, "'\"'"},
      {{"-d", "\n"}, "--delimiter"},
      {{"-d", ""}, "--delimiter"},
      {{"--format", "tables"}, "tables"},
  };
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.args.front());
    const CommandLine line = Parse(c.args);
    EXPECT_FALSE(line.options);
    EXPECT_EQ(line.status, kExitError);
    // Standard output may be a pipe or a file, so a refusal must put nothing there.
    EXPECT_TRUE(line.out.empty());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the program's name.
    EXPECT_EQ(line.err.rfind("sprintova-slips: ", 0), 0u) << line.err;
    EXPECT_NE(line.err.find(c.says), std::string::npos) << line.err;
  }
}

TEST(CommandLine, TwoDashesEndTheOptions) {
  const CommandLine line = Parse({"-q", "--", "-name.csv"});
  ASSERT_TRUE(line.options) << line.err;
  EXPECT_EQ(line.options->input, "-name.csv");
  EXPECT_TRUE(line.options->quiet);
  // After the two dashes this is a file's name, not an output option with an empty path, which
  // would be refused.
  EXPECT_EQ(Parse({"--", "--output="}).options->input, "--output=");
  // The two dashes do not lift the limit of one input.
  const CommandLine two = Parse({"--", "a.csv", "b.csv"});
  EXPECT_FALSE(two.options);
  EXPECT_EQ(two.err.rfind("sprintova-slips: unexpected argument 'b.csv'\n", 0), 0u) << two.err;
}

// Here err is the whole first line. Of -qx only -x is named, since -q is known. An ESC byte in an
// argument is printed as the four characters \x1b, so that the message cannot steer the terminal
// it appears on.
struct UnknownCase {
  std::vector<const char*> args;
  const char* err;
};

// In the words of the usual tools, whatever else the command line holds.
const UnknownCase kUnknown[] = {
    {{"-x"}, "sprintova-slips: unknown option '-x'\n"},
    {{"--speed"}, "sprintova-slips: unknown option '--speed'\n"},
    {{"log.csv", "--speed=3", "-q"}, "sprintova-slips: unknown option '--speed=3'\n"},
    {{"-qx"}, "sprintova-slips: unknown option '-x'\n"},
    {{"a.csv", "b.csv"}, "sprintova-slips: unexpected argument 'b.csv'\n"},
    {{"a.csv", "b\x1b[2J"}, "sprintova-slips: unexpected argument 'b\\x1b[2J'\n"},
};

TEST(CommandLine, AnUnknownOptionIsNamedWithAPointerToTheHelp) {
  for (const UnknownCase& c : kUnknown) {
    const CommandLine line = Parse(c.args);
    EXPECT_FALSE(line.options);
    EXPECT_EQ(line.status, kExitError);
    EXPECT_EQ(line.err, std::string(c.err) + "sprintova-slips: try --help for the usage\n");
  }
}

TEST(CommandLine, HelpFitsOneScreen) {
  const CommandLine line = Parse({"--help"});
  EXPECT_FALSE(line.options);
  EXPECT_EQ(line.status, 0);
  std::istringstream text(line.out);
  std::size_t lines = 0;
  // The size is in bytes, so a character outside ASCII would count more than once towards the 80.
  for (std::string row; std::getline(text, row); ++lines) EXPECT_LE(row.size(), 80u) << row;
  EXPECT_LE(lines, 24u);
  EXPECT_NE(line.out.find("Exit status"), std::string::npos);
}

TEST(CommandLine, VersionIsOneLine) {
  const CommandLine line = Parse({"--version"});
  EXPECT_FALSE(line.options);
  EXPECT_EQ(line.status, 0);
  // "sprintova-slips 1.6.0" and the line end, nothing more.
  int major = -1, minor = -1, patch = -1, after = 0;
  char end = 0;
  // %c takes the line end and %n stores how many characters were read so far. %n is not counted in
  // the result, hence 4 and not 5. For "sprintova-slips 1.6.0" and its line end, after is 22, the
  // full length.
  EXPECT_EQ(std::sscanf(line.out.c_str(), "sprintova-slips %d.%d.%d%c%n", &major, &minor, &patch,
                        &end, &after),
            4)
      << line.out;
  EXPECT_EQ(end, '\n') << line.out;
  EXPECT_EQ(static_cast<std::size_t>(after), line.out.size()) << line.out;
}

}  // namespace
}  // namespace sprintova::slips
