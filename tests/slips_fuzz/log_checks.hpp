#pragma once
// One log through the program, run in this process through its seam, with
// the checks every answer must pass: a malformed log is refused with a line
// inside the log and nothing written, and a readable one gets every row
// answered, once, in order, in output that reads back as CSV and parses as
// JSON, with the exit status its rows call for.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sprintova::slips_fuzz {

struct LogOutcome {
  enum class Reached { Malformed, UnclearHeader, Answered };
  Reached reached = Reached::Malformed;
  std::size_t rows = 0, estimated = 0;
  std::vector<std::string> failures;  // empty when every check held
};

// `seed` chooses the pair asked for and the number of workers.
LogOutcome CheckLog(std::string_view text, std::uint64_t seed);

}  // namespace sprintova::slips_fuzz
