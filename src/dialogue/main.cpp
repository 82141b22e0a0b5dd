#include <unistd.h>

#include <memory>

#include "console/console.hpp"
#include "console/curses_terminal.hpp"
#include "console/headless_backend.hpp"
#include "dialogue/program.hpp"

int main() {
  using namespace sprintova;
  std::unique_ptr<console::Backend> backend = console::OpenCursesTerminal();
  if (!backend) backend = std::make_unique<console::HeadlessBackend>(STDIN_FILENO, STDOUT_FILENO);
  console::Console screen(*backend);
  try {
    dialogue::RunProgram(screen);
  } catch (const console::ProgramEnd& end) {
    return end.status;
  }
  return 0;
}
