#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "console/file_descriptors.hpp"
#include "plot/cairo_painter.hpp"
#include "slips/answer/standard_streams.hpp"
#include "slips/interruption.hpp"
#include "slips/options.hpp"
#include "slips/slips_program.hpp"

namespace {

using namespace sprintova;
using namespace sprintova::slips;

void Say(std::string_view message) {
  [[maybe_unused]] const bool said =
      console::WriteAll(STDERR_FILENO, "sprintova-slips: " + std::string(message) + "\n");
}

// The help or the version, or a message about the options. Writing the
// text is all the program does then, so a text that cannot be written is a
// failure of the program; a reader that has gone (`--help | head -1`) has
// what it wanted.
int Answer(const CommandLine& line, bool standardOutputClosed) {
  [[maybe_unused]] const bool said = console::WriteAll(STDERR_FILENO, line.err);
  if (line.out.empty()) return line.status;
  const std::string name = NameInMessages("-", Stream::Output);
  if (standardOutputClosed) {
    Say(name + ": " + std::strerror(EBADF));
    return kExitError;
  }
  if (console::WriteAll(STDOUT_FILENO, line.out) || errno == EPIPE) return line.status;
  Say(name + ": " + std::strerror(errno));
  return kExitError;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, before anything opens a file: a closed standard output
  // must not be taken by a picture's file, nor its answer by another file.
  const console::ClosedAtStart closed = console::OpenClosedStandardDescriptors();
  FailWritesInsteadOfSignals();
  try {
    const CommandLine line =
        ParseCommandLine(argc, argv, AvailableProcessors(), IsTerminal(STDOUT_FILENO));
    if (!line.options) return Answer(line, closed.output);
    EndRunOnSignals();
    const plot::CairoPainter painter;
    return RunSlips(*line.options, painter, closed.output);
  } catch (const std::bad_alloc&) {
    Say("out of memory");
    return kExitError;
  }
}
