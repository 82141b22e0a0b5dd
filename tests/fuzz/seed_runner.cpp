/*
 * Hands two callbacks to the worker pool: `check` builds, runs and tallies a seed, and `died`
 * reports a seed whose worker was lost. Totals gather in shared memory, while the passed and
 * failed counts come from the pool.
 */
#include "seed_runner.hpp"

#include <string>

#include "key_walk.hpp"
#include "seed_report.hpp"
#include "sequence_run.hpp"
#include "support/seed_workers.hpp"

namespace sprintova::fuzz {

std::optional<Progress> RunSeedsInWorkers(const Options& options, std::uint64_t end) {
  Totals* const totals = test_support::SharedWithWorkers<Totals>();
  if (totals == nullptr) return std::nullopt;
  const auto check = [&](std::uint64_t seed) {
    const Built built = BuildScript(seed, options.maxKeys);
    const Outcome outcome = RunScript(built.script, built.walk.keysRead(), options.checkWalk);
    // A seed that kills its worker during the run never gets here, so it is counted as failed but
    // missing from the totals.
    totals->Add(built, outcome);
    if (!outcome.passed) {
      PrintFailure(seed, "failed: " + outcome.what);
      PrintKeys(options, seed, built.script);
    }
    return outcome.passed;
  };
  const auto died = [&](std::uint64_t seed, const std::string& how) {
    PrintFailure(seed, how);
    // The script is rebuilt from the seed, which gives the same keys again.
    PrintKeys(options, seed, BuildScript(seed, options.maxKeys).script);
  };
  const std::optional<test_support::SeedCounts> counts = test_support::RunSeedsInWorkers(
      {"fuzz", options.firstSeed, end, kSecondsPerSequence, options.verbose}, check, died);
  if (!counts) return std::nullopt;
  return Progress{counts->passed, counts->failed, *totals};
}

}  // namespace sprintova::fuzz
