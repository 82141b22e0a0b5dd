#pragma once
// The whole log read into memory before anything is written, so that a
// malformed log leaves no half answer behind.

#include <string>
#include <variant>

namespace sprintova::slips {

struct InputError {
  std::string message;  // the system's reason: "No such file or directory"
};

// `path` "-" is standard input.
std::variant<std::string, InputError> ReadWholeInput(const std::string& path);

}  // namespace sprintova::slips
