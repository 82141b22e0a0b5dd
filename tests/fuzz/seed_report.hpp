#pragma once
// The report of a failing seed on stdout, each line starting "fuzz: ": the
// seed and why it failed, its keys, with --minimise the keys shrunk to a
// smaller failing script, and the command line that runs it again. Each
// report is flushed at once, so that it survives a worker that dies next.

#include <cstdint>
#include <string>

#include "fuzz_options.hpp"
#include "key_script.hpp"

namespace sprintova::fuzz {

// "fuzz: seed N <what>".
void PrintFailure(std::uint64_t seed, const std::string& what);

// The keys of the seed's script, shrunk too if options.minimise, and how to
// run the seed again.
void PrintKeys(const Options& options, std::uint64_t seed, const Script& script);

}  // namespace sprintova::fuzz
