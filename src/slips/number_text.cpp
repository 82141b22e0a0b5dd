#include "slips/number_text.hpp"

#include <array>
#include <charconv>

namespace sprintova::slips {

void AppendNumber(std::string& out, float value) {
  // Room for the longest shortest form of a single: "-1.17549435e-38".
  std::array<char, 32> text;
  const std::to_chars_result end = std::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), end.ptr);
}

std::string NumberText(float value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

}  // namespace sprintova::slips
