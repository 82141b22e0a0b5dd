#include <unistd.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "dialogue/command_line.hpp"
#include "dialogue/program.hpp"
#include "process/descriptors.hpp"
#include "process/messages.hpp"
#include "process/signals.hpp"
#include "process/stack_limit.hpp"
#include "terminal/open_backend.hpp"

#ifndef SPRINTOVA_PROGRAM_NAME
#error "SPRINTOVA_PROGRAM_NAME must name the program"
#endif

namespace {

using namespace sprintova;

// The screens could not be written, or the keys read: the only ends of the
// program's own that are no success.
constexpr int kLostScreens = 1;
// The exit status of an internal fault (EX_SOFTWARE): never mistaken for
// one of the program's own ends.
constexpr int kInternalFault = 70;

}  // namespace

// The backend lives inside the try block, so that whatever escapes the
// program has handed the terminal back before it is reported.
int main(int argc, char** argv) {
  // First of all, before the stack grows.
  process::EndUnlessTheStackSuffices(SPRINTOVA_PROGRAM_NAME, kLostScreens);
  // Then, before anything opens a file.
  const process::ClosedAtStart closed = process::OpenClosedStandardDescriptors();
  process::NameProgram(SPRINTOVA_PROGRAM_NAME);
  process::FailWritesInsteadOfSignals();
  const dialogue::CommandLine line = dialogue::ReadCommandLine(argc, argv);
  if (!line.run) return process::WriteCommandLineAnswer(line, closed.output);

  std::optional<std::string> lostOutput;
  std::optional<std::string> lostInput;
  int status = kInternalFault;
  try {
    std::unique_ptr<console::Backend> backend = terminal::OpenBackend(closed.output);
    console::Console console(*backend);
    status = dialogue::RunProgramToEnd(console);
    lostOutput = backend->OutputFailure();
    lostInput = backend->InputFailure();
  } catch (const std::exception& fault) {
    process::Say(std::string("internal error: ") + fault.what());
  } catch (...) {
    process::Say("internal error: an unknown exception");
  }
  if (lostOutput) process::Say("cannot write the screens: " + *lostOutput);
  if (lostInput) process::Say("cannot read the keys: " + *lostInput);
  return lostOutput || lostInput ? kLostScreens : status;
}
