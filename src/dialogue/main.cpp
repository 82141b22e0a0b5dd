#include <memory>

#include "console/console.hpp"
#include "dialogue/program.hpp"
#include "terminal/open_backend.hpp"

int main() {
  using namespace sprintova;
  std::unique_ptr<console::Backend> backend = terminal::OpenBackend();
  console::Console screen(*backend);
  try {
    dialogue::RunProgram(screen);
  } catch (const console::ProgramEnd& end) {
    return end.status;
  }
  return 0;
}
