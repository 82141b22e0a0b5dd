#include <cstdio>
#include <exception>
#include <memory>

#include "console/console.hpp"
#include "dialogue/program.hpp"
#include "terminal/open_backend.hpp"

namespace {

// The exit status of an internal fault (EX_SOFTWARE): never mistaken for
// one of the program's own ends, which all exit with 0.
constexpr int kInternalFault = 70;

}  // namespace

// The backend lives inside the try block, so that whatever escapes the
// program has handed the terminal back before it is reported.
int main() {
  using namespace sprintova;
  try {
    std::unique_ptr<console::Backend> backend = terminal::OpenBackend();
    console::Console console(*backend);
    return dialogue::RunProgramToEnd(console);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "sprintova: internal error: %s\n", fault.what());
  } catch (...) {
    std::fprintf(stderr, "sprintova: internal error: an unknown exception\n");
  }
  return kInternalFault;
}
