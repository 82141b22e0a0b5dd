#pragma once
// Runs the seeds [options.firstSeed, end) in worker processes, each seed's
// script checked by RunScript under the hang alarm, and reports each failing
// seed as it goes. A crash, a sanitizer report or a hang ends the worker;
// the supervisor then counts and reports the seed it was running, with its
// keys, and starts a new worker from the next seed. In a build with
// LeakSanitizer each worker checks for leaks once, at its end, and a leak
// counts as one failure. Without a system failure (mmap, fork, waitpid:
// said on stderr, nullopt) every seed is counted as passed or failed.

#include <cstdint>
#include <optional>

#include "fuzz_options.hpp"
#include "totals.hpp"

namespace sprintova::fuzz {

// Shared between the supervisor and the worker process that runs the
// sequences, so that the seed that killed a worker is known.
struct Progress {
  std::uint64_t running = 0;  // the seed being built or run
  std::uint64_t next = 0;     // the first seed not yet done
  std::uint64_t passed = 0, failed = 0;
  Totals totals;
};

std::optional<Progress> RunSeedsInWorkers(const Options& options, std::uint64_t end);

}  // namespace sprintova::fuzz
