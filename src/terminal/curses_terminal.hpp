#pragma once
// The backend for a real terminal, through curses. No curses type leaks out
// of its one source file.

#include <memory>

#include "console/backend.hpp"

namespace sprintova::terminal {

// The terminal backend when standard input and output are both terminals
// that can address the cursor; null otherwise (the caller then runs
// headless). Destroying it restores the terminal exactly as it was found.
std::unique_ptr<console::Backend> OpenCursesTerminal();

}  // namespace sprintova::terminal
