// Random and mangled logs through the slips' reader and rows, one log per
// seed, in forked workers (support/seed_workers.hpp) so that a crash or a
// hang is reported with its seed and the run goes on with the next:
//   slips_fuzz [--first-seed N] [--count N] [--verbose]
// Ends with "slips_fuzz: N passed, M failed" and a non-zero status on any
// failure. One seed is one log: --first-seed SEED --count 1 repeats it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "log_checks.hpp"
#include "process/messages.hpp"
#include "random_log.hpp"
#include "support/seed_workers.hpp"

namespace sprintova::slips_fuzz {

namespace {

// Far beyond the slowest log, a megabyte cell in the sanitizer build.
constexpr unsigned kSecondsPerLog = 60;

struct Options {
  std::uint64_t firstSeed = 1, count = 1000;
  bool verbose = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--verbose") {
      options.verbose = true;
    } else if ((arg == "--first-seed" || arg == "--count") && i + 1 < argc) {
      char* end = nullptr;
      const unsigned long long value = std::strtoull(argv[++i], &end, 10);
      if (*end != '\0') return false;
      (arg == "--count" ? options.count : options.firstSeed) = value;
    } else {
      return false;
    }
  }
  return true;
}

struct Totals {
  std::uint64_t malformed = 0, unclear = 0, answered = 0, rows = 0, estimated = 0;
};

void Count(Totals& totals, const LogOutcome& outcome) {
  totals.malformed += outcome.reached == LogOutcome::Reached::Malformed;
  totals.unclear += outcome.reached == LogOutcome::Reached::UnclearHeader;
  totals.answered += outcome.reached == LogOutcome::Reached::Answered;
  totals.rows += outcome.rows;
  totals.estimated += outcome.estimated;
}

unsigned long long Unsigned(std::uint64_t n) { return static_cast<unsigned long long>(n); }

// One seed's log made and checked, in a worker; its failures printed.
bool CheckSeed(std::uint64_t seed, Totals& totals) {
  const RandomLog log = MakeRandomLog(seed);
  const LogOutcome outcome = CheckLog(log.text, seed);
  Count(totals, outcome);
  for (const std::string& failure : outcome.failures)
    std::printf("slips_fuzz: seed %llu (%s log of %zu bytes): %s\n", Unsigned(seed),
                KindName(log.kind), log.text.size(), failure.c_str());
  return outcome.failures.empty();
}

}  // namespace

}  // namespace sprintova::slips_fuzz

int main(int argc, char** argv) {
  using namespace sprintova::slips_fuzz;
  sprintova::process::NameProgram("sprintova-slips");  // as the messages checked are written
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: slips_fuzz [--first-seed N] [--count N] [--verbose]\n");
    return 2;
  }
  Totals* const totals = sprintova::test_support::SharedWithWorkers<Totals>();
  if (totals == nullptr) return 2;
  const std::optional<sprintova::test_support::SeedCounts> counts =
      sprintova::test_support::RunSeedsInWorkers(
          {"slips_fuzz", options.firstSeed, options.firstSeed + options.count, kSecondsPerLog,
           options.verbose},
          [&](std::uint64_t seed) { return CheckSeed(seed, *totals); },
          [](std::uint64_t seed, const std::string& how) {
            std::printf("slips_fuzz: seed %llu %s\n", Unsigned(seed), how.c_str());
          });
  if (!counts) return 2;
  std::printf(
      "slips_fuzz: logs malformed %llu, header refused %llu, answered %llu "
      "(%llu rows, %llu estimated)\n",
      Unsigned(totals->malformed), Unsigned(totals->unclear), Unsigned(totals->answered),
      Unsigned(totals->rows), Unsigned(totals->estimated));
  std::printf("slips_fuzz: %llu passed, %llu failed\n", Unsigned(counts->passed),
              Unsigned(counts->failed));
  return counts->failed == 0 ? 0 : 1;
}
