#pragma once
// A key script: the steps one sequence feeds the test backend (a key text, a
// Ctrl+Break, or the mark after which keys count as typed later), and its
// one-line description for failure reports.

#include <string>
#include <vector>

#include "console/backend.hpp"

namespace sprintova::fuzz {

using console::KeyText;

struct Step {
  enum class Kind { Key, Break, TypedLater };
  Kind kind = Kind::Key;
  KeyText key;
};
using Script = std::vector<Step>;

// The key text of one typed byte, and of an extended key (0, scan code).
KeyText Byte(int b);
KeyText Extended(int scanCode);

// Typed bytes as one quoted run with C escapes, extended keys and events in
// angle brackets: "3\r1.5\r" <Up> <Break> <TypedLater> "y".
std::string Describe(const Script& script);

}  // namespace sprintova::fuzz
