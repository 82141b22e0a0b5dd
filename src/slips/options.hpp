#pragma once
// The command line of sprintova-slips.

#include <optional>
#include <string>

#include "engine/timing_pairs.hpp"
#include "plot/painter.hpp"
#include "slips/answer_text.hpp"

namespace sprintova::slips {

struct Options {
  std::string input = "-";   // "-" is standard input
  std::string output = "-";  // "-" is standard output
  OutputFormat format = OutputFormat::Csv;
  const engine::TimingPair* pair = nullptr;  // null: auto
  unsigned jobs = 1;
  std::string plotFolder;  // empty: no pictures
  plot::PictureFormat plotFormat = plot::PictureFormat::Svg;
};

// Either options to run with, or an end: the help or version text for
// standard output (status 0), or a message for standard error (status 2).
struct CommandLine {
  std::optional<Options> options;
  int status = 0;
  std::string out, err;
};

// `defaultJobs` is what --jobs is when not given: the processors this
// process may run on.
CommandLine ParseCommandLine(int argc, const char* const* argv, unsigned defaultJobs);

// The processors the process may be scheduled on, at least 1.
unsigned AvailableProcessors();

}  // namespace sprintova::slips
