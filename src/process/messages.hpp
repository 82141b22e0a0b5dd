#pragma once
// What both programs say on standard error, in one form: the program's
// name, a colon, and one line whose names and values are shown by the one
// rule of VisibleText. And how both refuse their command line and answer
// --help and --version, in the words the usual command-line tools use:
//   sprintova-slips: unknown option '-x'
//   sprintova-slips: try --help for the usage

#include <string>
#include <string_view>

#include "process/failure.hpp"
#include "process/visible_text.hpp"

namespace sprintova::process {

// The name that messages begin with, given once by main (from the build,
// which names each program in one place).
void NameProgram(std::string_view name);
std::string_view ProgramName();

// The project's version, "1.6.0", and as the title screen shows it, "1.6".
std::string_view ProgramVersion();
std::string_view ShortProgramVersion();

// The one writer of a message: "name: message\n", the message shown by
// VisibleText, so that no name or value in it reaches a terminal with a
// control byte and the message stays one line, handed to `write` in its
// pieces. Where the message needs no escapes nothing is allocated, so that
// a program out of memory can still say so.
template <typename Write>
void WriteMessageLine(std::string_view message, Write&& write) {
  write(ProgramName());
  write(std::string_view(": "));
  if (NeedsEscapes(message))
    write(std::string_view(VisibleText(message)));
  else
    write(message);
  write(std::string_view("\n"));
}

// The same line as one text.
std::string MessageLine(std::string_view message);

// A failure as its message says it: "path:line: message", "path: message"
// or "message", before MessageLine shows it.
std::string FailureText(const Failure& failure);

// The line on standard error, in one write where it is short, allocating
// nothing beyond its escapes; a failure to write it has nobody left to be
// told to.
void Say(std::string_view message);

// An argument as a message quotes it: in single quotes, shown by VisibleText.
std::string QuotedArgument(std::string_view argument);

// The two lines for standard error: "unknown option" for an argument that
// starts with '-' and is more than "-", "unexpected argument" for any other.
std::string ArgumentRefusal(std::string_view argument);

// The same two lines for any refusal of the command line: `why`, then the
// pointer to --help.
std::string UsageRefusal(std::string_view why);

// What the command line asked for when the program does not run: the
// refusal for standard error, or the help, version or list for standard
// output, and the status to end with.
struct CommandLineAnswer {
  std::string out;
  std::string err;
  int status = 0;
};

// The status of a refused command line, and of an answer that could not
// be written: both programs end so.
inline constexpr int kExitUsage = 2;

// Writes `answer` and gives the status to end with. Writing the text is all
// the program does then, so a text that cannot be written (a standard
// output closed at start, a full disk, a size limit) is a failure, said in
// one line; a reader that has gone (`--help | head -1`) has what it wanted.
int WriteCommandLineAnswer(const CommandLineAnswer& answer, bool standardOutputClosed);

}  // namespace sprintova::process
