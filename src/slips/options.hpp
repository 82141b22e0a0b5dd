#pragma once
// The command line of sprintova-slips: the options it takes, what a path
// of "-" stands for, and the exit statuses it answers with.

#include <optional>
#include <string>
#include <string_view>

#include "engine/timing_pairs.hpp"
#include "process/messages.hpp"
#include "plot/painter.hpp"
#include "slips/log/columns.hpp"
#include "slips/rows/pair_checks.hpp"

namespace sprintova::slips {

// The exit statuses, fixed and documented in --help and the README: a
// refused or missing row is an answer, a bad cell is the racer's to fix,
// anything else stops the run.
inline constexpr int kExitAnswered = 0;  // every row answered, no bad cell
inline constexpr int kExitBadInput = 1;  // some row had a cell that is no number
inline constexpr int kExitError = 2;     // no answer: options, files or malformed CSV

// The most worker threads --jobs takes.
inline constexpr unsigned kMostJobs = 1024;

// "-" as the log or the answer is standard input or standard output.
bool IsStandardStream(std::string_view path);

enum class Stream { Input, Output };

// How messages name the log's or the answer's path: the path itself, or for
// "-" the stream it stands for, "(standard input)" or "(standard output)".
std::string NameInMessages(const std::string& path, Stream stream);

// Table: aligned columns for a reader at a terminal.
enum class OutputFormat { Csv, Json, Table };


struct Options {
  std::string input = "-";   // "-" is standard input
  std::string output = "-";  // "-" is standard output
  OutputFormat format = OutputFormat::Csv;
  const LogPair* pair = nullptr;  // null: auto
  CheckSet checks = CheckSet::Dialogue;
  char delimiter = ',';  // between the log's fields, and the CSV answer's
  Track track = Track::Quarter;  // where a bare ET and MPH were timed
  Units units = Units::Imperial;
  bool quiet = false;    // no summary and no progress meter
  unsigned jobs = 1;
  std::string plotFolder;  // empty: no pictures
  plot::PictureFormat plotFormat = plot::PictureFormat::Svg;
};

// Either options to run with, or an end: the help or version text for
// standard output (status 0), or a message for standard error (status 2).
// Without options, the program does not run: it answers.
struct CommandLine : process::CommandLineAnswer {
  std::optional<Options> options;
};

// `defaultJobs` is what --jobs is when not given: the processors this
// process may run on. Without --format the answer is a table when it goes
// to standard output and that is a terminal, else CSV.
CommandLine ParseCommandLine(int argc, const char* const* argv, unsigned defaultJobs,
                             bool standardOutputIsTerminal = false);

// The processors the process may be scheduled on, at least 1.
unsigned AvailableProcessors();

}  // namespace sprintova::slips
