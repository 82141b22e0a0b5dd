#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/file_descriptors.hpp"
#include "console/stack_limit.hpp"
#include "dialogue/command_line.hpp"
#include "dialogue/program.hpp"
#include "terminal/open_backend.hpp"

namespace {

using namespace sprintova;

// The screens could not be written: the only end of the program's own that
// is not a success.
constexpr int kLostOutput = 1;
// The exit status of an internal fault (EX_SOFTWARE): never mistaken for
// one of the program's own ends.
constexpr int kInternalFault = 70;

void SayOnStandardError(const std::string& text) {
  [[maybe_unused]] const bool said = console::WriteAll(STDERR_FILENO, "sprintova: " + text + "\n");
}

// The help or the version; writing it is all the program does, so a
// failure to write it is a failure of the program. A reader that has gone
// (`--help | head -1`) has what it wanted, as at the end of the screens.
int Answer(const dialogue::CommandLine& line, const console::ClosedAtStart& closed) {
  [[maybe_unused]] const bool said = console::WriteAll(STDERR_FILENO, line.err);
  if (line.out.empty()) return line.status;
  if (closed.output) {
    SayOnStandardError("cannot write to standard output: it is closed");
    return dialogue::kBadUsage;
  }
  if (!console::WriteAll(STDOUT_FILENO, line.out) && errno != EPIPE) {
    SayOnStandardError(std::string("cannot write to standard output: ") + std::strerror(errno));
    return dialogue::kBadUsage;
  }
  return line.status;
}

}  // namespace

// The backend lives inside the try block, so that whatever escapes the
// program has handed the terminal back before it is reported.
int main(int argc, char** argv) {
  // First of all, before the stack grows.
  console::EndUnlessTheStackSuffices("sprintova", kLostOutput);
  // Then, before anything opens a file.
  const console::ClosedAtStart closed = console::OpenClosedStandardDescriptors();
  const dialogue::CommandLine line = dialogue::ReadCommandLine(argc, argv);
  if (!line.run) return Answer(line, closed);

  std::optional<std::string> lostOutput;
  int status = kInternalFault;
  try {
    std::unique_ptr<console::Backend> backend = terminal::OpenBackend(closed.output);
    console::Console console(*backend);
    status = dialogue::RunProgramToEnd(console);
    lostOutput = backend->OutputFailure();
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "sprintova: internal error: %s\n", fault.what());
  } catch (...) {
    std::fprintf(stderr, "sprintova: internal error: an unknown exception\n");
  }
  if (!lostOutput) return status;
  SayOnStandardError("cannot write the screens: " + *lostOutput);
  return kLostOutput;
}
