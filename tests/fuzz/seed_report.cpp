/*
 * Prints why a seed failed and, in a separate call, its keys and how to repeat it.
 */
#include "seed_report.hpp"

#include <cstdio>

#include "minimiser.hpp"
#include "totals.hpp"

namespace sprintova::fuzz {

void PrintFailure(std::uint64_t seed, const std::string& what) {
  std::printf("fuzz: seed %llu %s\n", Unsigned(seed), what.c_str());
  std::fflush(stdout);
}

void PrintKeys(const Options& options, std::uint64_t seed, const Script& script) {
  std::printf("fuzz: keys (%zu): %s\n", script.size(), Describe(script).c_str());
  // Minimise flushes stdout before its first fork, so the full keys are already out if the
  // shrinking is cut short.
  if (options.minimise) {
    Script small = Minimise(script, options.checkWalk);
    std::printf("fuzz: minimised (%zu): %s\n", small.size(), Describe(small).c_str());
  }
  // The script depends on maxKeys as well as the seed, so both are given.
  std::printf("fuzz: to run it again: --first-seed %llu --count 1 --max-keys %zu\n",
              Unsigned(seed), options.maxKeys);
  std::fflush(stdout);
}

}  // namespace sprintova::fuzz
