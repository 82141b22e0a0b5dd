#pragma once

#include <string_view>

#include "console/console.hpp"

namespace sprintova::dialogue {

// Draws the title screen and waits for any key.
void ShowTitleScreen(console::Console& console, std::string_view versionText,
                     std::string_view contactAddress);

}  // namespace sprintova::dialogue
