#include <unistd.h>

#include <cstdio>

#include "plot/cairo_painter.hpp"
#include "slips/options.hpp"
#include "slips/slips_program.hpp"
#include "slips/standard_streams.hpp"

int main(int argc, char** argv) {
  using namespace sprintova::slips;
  const CommandLine line =
      ParseCommandLine(argc, argv, AvailableProcessors(), IsTerminal(STDOUT_FILENO));
  std::fputs(line.out.c_str(), stdout);
  std::fputs(line.err.c_str(), stderr);
  if (!line.options) return line.status;
  const sprintova::plot::CairoPainter painter;
  return RunSlips(*line.options, painter);
}
