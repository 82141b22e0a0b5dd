#pragma once
// sprintova's command line: with no argument the program runs; --help and
// --version answer on standard output and end; any other argument is
// refused. Read by hand: the program links nothing to parse options with.

#include "process/messages.hpp"

namespace sprintova::dialogue {

// When the program does not run: the help or the version for standard
// output, or why an argument was refused for standard error.
struct CommandLine : process::CommandLineAnswer {
  bool run = false;  // no argument: the program runs
};

CommandLine ReadCommandLine(int argc, const char* const* argv);

}  // namespace sprintova::dialogue
