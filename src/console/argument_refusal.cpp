/*
 * Builds refusal messages as strings and prints nothing; ArgumentRefusal words its reason, then
 * lets UsageRefusal add the program name and second line.
 */
#include "console/argument_refusal.hpp"

namespace sprintova::console {

std::string QuotedArgument(std::string_view argument) {
  std::string quoted = "'";
  for (char c : argument) {
    // Where char is signed, bytes from 0x80 up would be negative and turn into '?'.
    const auto byte = static_cast<unsigned char>(c);
    quoted += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  return quoted + "'";
}

std::string ArgumentRefusal(std::string_view program, std::string_view argument) {
  const bool option = argument.size() > 1 && argument[0] == '-';
  return UsageRefusal(program, (option ? "unknown option " : "unexpected argument ") +
                                   QuotedArgument(argument));
}

std::string UsageRefusal(std::string_view program, std::string_view why) {
  const std::string name(program);
  return name + ": " + std::string(why) + "\n" + name + ": try --help for the usage\n";
}

}  // namespace sprintova::console
