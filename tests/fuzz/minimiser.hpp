#pragma once
// Shrinks a failing script: removes chunks of steps, halving their size down
// to single steps, and keeps each removal after which the script still fails
// the same way. Every try runs in a child process (its stderr silenced,
// under the hang alarm), so that crashes, sanitizer reports and hangs count
// as failures too. A script that passes comes back as it is.

#include "key_script.hpp"

namespace sprintova::fuzz {

Script Minimise(Script script, bool checkWalk);

}  // namespace sprintova::fuzz
