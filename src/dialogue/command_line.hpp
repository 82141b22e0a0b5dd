#pragma once
// sprintova's command line: with no argument the program runs; --help and
// --version answer on standard output and end; any other argument is
// refused. Read by hand: the program links nothing to parse options with.

#include <string>

namespace sprintova::dialogue {

// The status of a refused argument, and of a help or version that could
// not be written.
inline constexpr int kBadUsage = 2;

struct CommandLine {
  bool run = false;  // no argument: the program runs
  std::string out;   // the help or the version, for standard output
  std::string err;   // why an argument was refused, for standard error
  int status = 0;    // when the program does not run
};

CommandLine ReadCommandLine(int argc, const char* const* argv);

}  // namespace sprintova::dialogue
