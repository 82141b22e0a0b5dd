#pragma once
// Logs made from a seed, the same on every build: well-formed logs with
// every way a racer or a spreadsheet might fill a cell, the same logs with
// bytes mangled, plain random bytes, and logs thousands of columns wide.

#include <cstdint>
#include <string>

namespace sprintova::slips_fuzz {

enum class LogKind { WellFormed, Mangled, RandomBytes, Wide };

struct RandomLog {
  LogKind kind;
  std::string text;
};

RandomLog MakeRandomLog(std::uint64_t seed);

const char* KindName(LogKind kind);

}  // namespace sprintova::slips_fuzz
