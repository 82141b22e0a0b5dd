/*
 * Turns the program's arguments into a value that says either to run or what to answer, and writes
 * nothing itself. ReadCommandLine checks every argument before it picks an answer, so one unknown
 * argument outweighs a known one in front of it.
 */
#include "dialogue/command_line.hpp"

#include <string_view>

#include <string>

#include "process/messages.hpp"

namespace sprintova::dialogue {

namespace {

constexpr std::string_view kHelp =
    "Usage: sprintova [--help | --version]\n"
    "\n"
    "Estimates how a whole drag-strip run went from two elapsed times of it, in a\n"
    "full screen of 80 x 25 cells. Any key leaves the title screen; at the menu\n"
    "type 1 to 4 for the pair of timing points (0 quits) and Enter, then the two\n"
    "times in seconds, each with Enter. The results screen asks \"Again (Y/N)\".\n"
    "\n"
    "Keys: Left, Right, Home, End, Ctrl+Left and Ctrl+Right (a word), Ins (insert\n"
    "mode), Del, Backspace, Esc (erase the line), Ctrl+End (erase to its end), Tab\n"
    "and Enter; Ctrl+T shows a row of key help, and Ctrl+C breaks off.\n"
    "\n"
    "Headless: when standard input or output is not a terminal, or the terminal\n"
    "cannot place its cursor, each byte of standard input is one key (a line end\n"
    "is Enter) and each finished screen goes to standard output as 25 lines and a\n"
    "line holding a form feed:\n"
    "    printf ' 3\\n1.50\\n10.00\\nn\\n' | sprintova\n"
    "\n"
    "NO_COLOR set and not empty draws the screen without colours.\n"
    "Exit status: 0 after every end of the program's own, 1 when the screens\n"
    "could not be written, 2 for an argument it does not know.\n"
    "\n"
    "The manual: man sprintova\n";

// `run` keeps its default of false, so the caller ends with this status instead of opening the
// screen.
CommandLine Refused(std::string_view argument) {
  CommandLine line;
  line.err = process::ArgumentRefusal(argument);
  line.status = process::kExitUsage;
  return line;
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // An argc of 0 counts as no argument too.
  line.run = argc <= 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument != "--help" && argument != "-h" && argument != "--version")
      return Refused(argument);
  }
  // Must come before argv[1] is read: without arguments there is no string there to view.
  if (line.run) return line;
  // Every argument is known: the first says what to answer.
  const std::string_view first = argv[1];
  // Only --version and the two help spellings get this far, so whatever is not --version means
  // help. With "--version --help" the version is answered and the second argument has no effect.
  line.out = first == "--version" ? std::string(process::ProgramName()) + " " +
                                        std::string(process::ProgramVersion()) + "\n"
                                  : std::string(kHelp);
  return line;
}

}  // namespace sprintova::dialogue
