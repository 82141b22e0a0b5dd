#include <cstdio>

#include "plot/cairo_painter.hpp"
#include "slips/options.hpp"
#include "slips/slips_program.hpp"

int main(int argc, char** argv) {
  using namespace sprintova::slips;
  const CommandLine line = ParseCommandLine(argc, argv, AvailableProcessors());
  std::fputs(line.out.c_str(), stdout);
  std::fputs(line.err.c_str(), stderr);
  if (!line.options) return line.status;
  const sprintova::plot::CairoPainter painter;
  return RunSlips(*line.options, painter);
}
