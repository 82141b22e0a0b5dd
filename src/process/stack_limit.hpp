#pragma once
// The stack both programs need: a limit on the stack (`ulimit -s`) below
// it would end a run by a crash somewhere inside, so the programs check it
// first and refuse to start with a message instead.

#include <cstddef>
#include <string_view>

namespace sprintova::process {

// What the main thread of either program needs, with room to spare: the
// deepest it goes (a picture drawn through cairo, curses setting up a
// terminal) is under 100 KiB.
inline constexpr std::size_t kLeastStack = std::size_t{256} << 10;

// To be called first thing in main. Where the limit on the stack is below
// kLeastStack, raises it to that where the hard limit allows; else writes
// "PROGRAM: the stack limit of 16 KiB is below the 256 KiB the program
// needs" to standard error and ends the process with `status`. That path
// allocates nothing and calls nothing but the system, since under such a
// limit a call into a library that binds its symbols lazily may take more
// stack than there is.
void EndUnlessTheStackSuffices(std::string_view program, int status);

}  // namespace sprintova::process
