#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <new>

#include "plot/cairo_painter.hpp"
#include "process/descriptors.hpp"
#include "process/messages.hpp"
#include "process/signals.hpp"
#include "process/stack_limit.hpp"
#include "slips/answer/standard_streams.hpp"
#include "slips/options.hpp"
#include "slips/slips_program.hpp"

#ifndef SPRINTOVA_PROGRAM_NAME
#error "SPRINTOVA_PROGRAM_NAME must name the program"
#endif

namespace {

using namespace sprintova;
using namespace sprintova::slips;

// A signal that ends the run undoes what it was writing (process/end_registry.hpp)
// and then ends the process as it would have.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

int main(int argc, char** argv) {
  // First of all, before anything opens a file: a closed standard output
  // must not be taken by a picture's file, nor its answer by another file.
  process::EndUnlessTheStackSuffices(SPRINTOVA_PROGRAM_NAME, kExitError);  // before the stack grows
  const process::ClosedAtStart closed = process::OpenClosedStandardDescriptors();
  process::NameProgram(SPRINTOVA_PROGRAM_NAME);
  process::FailWritesInsteadOfSignals();
  // A large block goes back to the system when it is let go, whatever
  // was let go before: otherwise the C library raises this threshold after
  // the first such block, and a wide log's growing texts leave their
  // earlier, smaller blocks standing in memory.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  try {
    const CommandLine line =
        ParseCommandLine(argc, argv, AvailableProcessors(), IsTerminal(STDOUT_FILENO));
    if (!line.options) return process::WriteCommandLineAnswer(line, closed.output);
    process::React(kEndSignals, process::Reaction::End);
    const plot::CairoPainter painter;
    return RunSlips(*line.options, painter, closed.output);
  } catch (const std::bad_alloc&) {
    process::Say("out of memory");
    return kExitError;
  }
}
