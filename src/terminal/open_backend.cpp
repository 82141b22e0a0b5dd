#include "terminal/open_backend.hpp"

#include <unistd.h>

#include "terminal/curses_terminal.hpp"
#include "terminal/headless_backend.hpp"

namespace sprintova::terminal {

std::unique_ptr<console::Backend> OpenBackend() {
  if (std::unique_ptr<console::Backend> terminal = OpenCursesTerminal()) return terminal;
  return std::make_unique<HeadlessBackend>(STDIN_FILENO, STDOUT_FILENO, isatty(STDIN_FILENO) == 1);
}

}  // namespace sprintova::terminal
