// Runs the whole program on random key sequences through the test backend and
// checks, after every key, that the console's model is consistent and that
// the program ends within a bound of steps.
//
//   program_fuzz --first-seed N --count M [--max-keys K] [--verbose]
//                [--check-walk] [--minimise] [--stats]
//
// Each seed gives one sequence (std::mt19937_64 seeded with the seed), so a
// failing seed is reproduced with --first-seed SEED --count 1. The last line
// is "fuzz: N passed, M failed"; the exit status is 0 when nothing failed, 1
// when something did, 2 for a bad command line or a system failure.
//
// The parts: key_walk builds a seed's script, steered by dialogue_model;
// checking_backend and sequence_run run it through the program and check the
// console; seed_runner runs the seeds in worker processes, seed_report and
// minimiser report the failures.

#include <cstdint>
#include <cstdio>
#include <optional>

#include "fuzz_options.hpp"
#include "seed_runner.hpp"
#include "totals.hpp"

int main(int argc, char** argv) {
  namespace fuzz = sprintova::fuzz;
  std::optional<fuzz::Options> options = fuzz::ParseOptions(argc, argv);
  if (!options) return fuzz::Usage(argv[0]);
  const std::uint64_t end = options->firstSeed + options->count;
  if (end < options->firstSeed) return fuzz::Usage(argv[0]);

  std::optional<fuzz::Progress> progress = fuzz::RunSeedsInWorkers(*options, end);
  if (!progress) return 2;

  if (options->stats) progress->totals.Print();
  std::printf("fuzz: %llu passed, %llu failed\n", fuzz::Unsigned(progress->passed),
              fuzz::Unsigned(progress->failed));
  return progress->failed == 0 ? 0 : 1;
}
