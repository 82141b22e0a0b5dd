#pragma once
// One script run through the whole program in this process, checked by the
// checking backend. It passes when the program ends with status 0 through
// the backend within the poll bound and no check breaks; with `checkWalk`,
// also only when the program read exactly `expectedKeysRead` keys. A
// crash or a hang is not caught here: it takes the process with it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "key_script.hpp"

namespace sprintova::fuzz {

// The alarm on one sequence: far beyond the slowest, so that only a hang
// reaches it.
inline constexpr unsigned kSecondsPerSequence = 10;

struct Outcome {
  bool passed = true;
  std::string what;  // why it failed
  std::uint64_t editorScrolls = 0;
};

Outcome RunScript(const Script& script, std::size_t expectedKeysRead, bool checkWalk);

}  // namespace sprintova::fuzz
