#pragma once
// Where the program's console is shown: the real terminal when there is one
// that can place its cursor, else the headless pipe on standard input and
// output.

#include <memory>

#include "console/backend.hpp"

namespace sprintova::terminal {

// Destroying the backend hands the terminal back exactly as it was found.
// `outputClosed`: standard output was closed at start (and is /dev/null
// now), so every screen written there is lost.
std::unique_ptr<console::Backend> OpenBackend(bool outputClosed);

}  // namespace sprintova::terminal
