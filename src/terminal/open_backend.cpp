#include "terminal/open_backend.hpp"

#include <unistd.h>

#include "terminal/curses_terminal.hpp"
#include "terminal/headless_backend.hpp"

namespace sprintova::terminal {

// /dev/null is no terminal, so a closed standard output is always headless.
std::unique_ptr<console::Backend> OpenBackend(bool outputClosed) {
  if (std::unique_ptr<console::Backend> terminal = OpenCursesTerminal()) return terminal;
  return std::make_unique<HeadlessBackend>(STDIN_FILENO, STDOUT_FILENO, KeySourceOf(STDIN_FILENO),
                                           outputClosed);
}

}  // namespace sprintova::terminal
