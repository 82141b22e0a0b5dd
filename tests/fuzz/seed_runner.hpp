#pragma once
// The seeds [options.firstSeed, end) run in worker processes
// (support/seed_workers.hpp), each seed's script checked by RunScript, and
// each failing seed reported as it goes, with its keys: one that failed
// its checks, and one whose worker died on it (a crash, a sanitizer report,
// a hang). Without a system failure (mmap, fork, waitpid: said on stderr,
// nullopt) every seed is counted as passed or failed.

#include <cstdint>
#include <optional>

#include "fuzz_options.hpp"
#include "totals.hpp"

namespace sprintova::fuzz {

struct Progress {
  std::uint64_t passed = 0, failed = 0;
  Totals totals;
};

std::optional<Progress> RunSeedsInWorkers(const Options& options, std::uint64_t end);

}  // namespace sprintova::fuzz
