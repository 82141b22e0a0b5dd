/*
 * Reads the command line from left to right into an Options that starts with its defaults. A flag
 * that is absent keeps its default, and a number given twice keeps the last value. The first bad
 * argument ends the parse with nullopt, and main then exits with the status from Usage.
 */
#include "fuzz_options.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <type_traits>

namespace sprintova::fuzz {

namespace {

// Sets value only on success. Trailing characters ("12x") and numbers too large for unsigned long
// long are refused. The test for '-' is needed because strtoull accepts "-1" and wraps it round to
// its largest value.
bool ParseNumber(const char* text, std::uint64_t& value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an old error would refuse
  // a good number.
  errno = 0;
  unsigned long long parsed = std::strtoull(text, &end, 10);
  if (errno || *end || text[0] == '-') return false;
  value = parsed;
  return true;
}

}  // namespace

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s --first-seed N --count M [--max-keys K] [--verbose] [--check-walk] "
               "[--minimise] [--stats]\n"
               "  --max-keys K   at most K keys per sequence (default 600)\n"
               "  --verbose      write each seed to stderr before it runs\n"
               "  --check-walk   also fail when the program reads a different number of keys\n"
               "                 than the model of the dialogue expects\n"
               "  --minimise     shrink each failing sequence (one child process per try)\n"
               "  --stats        say what the walks went through\n",
               program);
  return 2;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::uint64_t value = 0;
    // Takes the argument after the option and moves i past it, or the loop would read the number
    // as an option.
    auto number = [&](auto& target) {
      if (i + 1 >= argc || !ParseNumber(argv[i + 1], value)) return false;
      target = static_cast<std::remove_reference_t<decltype(target)>>(value);
      ++i;
      return true;
    };
    if (arg == "--first-seed") {
      if (!number(options.firstSeed)) return std::nullopt;
    } else if (arg == "--count") {
      if (!number(options.count)) return std::nullopt;
    } else if (arg == "--max-keys") {
      if (!number(options.maxKeys) || options.maxKeys == 0) return std::nullopt;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--check-walk") {
      options.checkWalk = true;
    } else if (arg == "--minimise") {
      options.minimise = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace sprintova::fuzz
