/*
 * Builds the program's messages and writes them to standard error, and answers a command line that
 * ends the run early. The text-returning functions and Say share WriteMessageLine, which takes the
 * name set by NameProgram, so that must be called first. Say gathers the pieces in a fixed buffer,
 * while MessageLine appends them to a string.
 */
#include "process/messages.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "process/descriptors.hpp"
#include "process/visible_text.hpp"

#if !defined(SPRINTOVA_VERSION) || !defined(SPRINTOVA_VERSION_SHORT)
#error "SPRINTOVA_VERSION and SPRINTOVA_VERSION_SHORT must name the project's version"
#endif

namespace sprintova::process {

namespace {

std::string programName;

}  // namespace

void NameProgram(std::string_view name) { programName = name; }

// The view points into programName, so it must not be kept across another NameProgram call.
std::string_view ProgramName() { return programName; }

std::string_view ProgramVersion() { return SPRINTOVA_VERSION; }

std::string_view ShortProgramVersion() { return SPRINTOVA_VERSION_SHORT; }

std::string MessageLine(std::string_view message) {
  std::string line;
  WriteMessageLine(message, [&](std::string_view piece) { line += piece; });
  return line;
}

std::string FailureText(const Failure& failure) {
  std::string text;
  if (failure.path) text = *failure.path + (failure.line ? ":" + std::to_string(*failure.line) : "") + ": ";
  return text + failure.message;
}

void Say(std::string_view message) {
  // Gathered on the stack, and written whenever that fills.
  std::array<char, 512> held{};
  std::size_t used = 0;
  const auto flush = [&] {
    [[maybe_unused]] const bool said = WriteAll(STDERR_FILENO, std::string_view(held.data(), used));
    used = 0;
  };
  WriteMessageLine(message, [&](std::string_view piece) {
    while (!piece.empty()) {
      // Flushing waits until another byte needs room, so a line of exactly 512 bytes still leaves
      // in the single flush at the end.
      if (used == held.size()) flush();
      const std::size_t taken = std::min(piece.size(), held.size() - used);
      std::copy_n(piece.data(), taken, held.data() + used);
      used += taken;
      piece.remove_prefix(taken);
    }
  });
  flush();
}

std::string QuotedArgument(std::string_view argument) {
  return "'" + VisibleText(argument) + "'";
}

std::string ArgumentRefusal(std::string_view argument) {
  const bool option = argument.size() > 1 && argument[0] == '-';
  return UsageRefusal((option ? "unknown option " : "unexpected argument ") +
                      QuotedArgument(argument));
}

std::string UsageRefusal(std::string_view why) {
  return MessageLine(why) + MessageLine("try --help for the usage");
}

int WriteCommandLineAnswer(const CommandLineAnswer& answer, bool standardOutputClosed) {
  [[maybe_unused]] const bool said = WriteAll(STDERR_FILENO, answer.err);
  if (answer.out.empty()) return answer.status;
  // A standard output closed at start may now be /dev/null, where writes succeed, so the loss is
  // reported as EBADF without trying. Otherwise errno is read only after WriteAll has failed, and
  // EPIPE counts as success.
  const int failure = standardOutputClosed ? EBADF
                      : WriteAll(STDOUT_FILENO, answer.out) || errno == EPIPE ? 0
                                                                               : errno;
  if (failure == 0) return answer.status;
  Say(std::string("(standard output): ") + std::strerror(failure));
  return kExitUsage;
}

}  // namespace sprintova::process
