#pragma once
// How both programs refuse an argument they do not know, in the words the
// usual command-line tools use:
//   sprintova-slips: unknown option '-x'
//   sprintova-slips: try --help for the usage

#include <string>
#include <string_view>

namespace sprintova::console {

// An argument as a message quotes it: in single quotes, bytes that would
// move the cursor or change the terminal's state shown as '?'.
std::string QuotedArgument(std::string_view argument);

// The two lines for standard error: "unknown option" for an argument that
// starts with '-' and is more than "-", "unexpected argument" for any other.
std::string ArgumentRefusal(std::string_view program, std::string_view argument);

// The same two lines for any refusal of the command line: `why`, then the
// pointer to --help.
std::string UsageRefusal(std::string_view program, std::string_view why);

}  // namespace sprintova::console
