#pragma once
// The command line:
//
//   program_fuzz --first-seed N --count M [--max-keys K] [--verbose]
//                [--check-walk] [--minimise] [--stats]
//
// Numbers are decimal and not negative; --max-keys is at least 1. Anything
// else is refused, and Usage then says how to call the program.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace sprintova::fuzz {

struct Options {
  std::uint64_t firstSeed = 1;
  std::uint64_t count = 1000;
  std::size_t maxKeys = 600;
  bool verbose = false;
  bool checkWalk = false;
  bool minimise = false;
  bool stats = false;
};

std::optional<Options> ParseOptions(int argc, char** argv);

// Writes the usage to stderr; returns the exit status for a bad command line.
int Usage(const char* program);

}  // namespace sprintova::fuzz
