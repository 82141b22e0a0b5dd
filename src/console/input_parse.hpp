#pragma once
// Reading one typed line as one field: a number for an integer or a
// single-precision variable, or a text. Pure functions; the result carries
// the value or why the line is refused.

#include <cstdint>
#include <string>
#include <string_view>

namespace sprintova::console {

enum class ParseFailure {
  None,
  RedoOnly,      // unreadable: "Redo from start" with no message first
  Overflow,      // the number lies outside the target's range
  TypeMismatch,  // a type mark that does not suit the number
};

template <typename T>
struct Parsed {
  T value{};
  ParseFailure failure = ParseFailure::None;
  bool ok() const { return failure == ParseFailure::None; }
};

// The message shown before "Redo from start"; empty for RedoOnly and None.
std::string_view FailureMessage(ParseFailure failure);

Parsed<std::int16_t> ParseInteger(std::string_view line);
Parsed<float> ParseSingle(std::string_view line);
Parsed<std::string> ParseText(std::string_view line);

}  // namespace sprintova::console
