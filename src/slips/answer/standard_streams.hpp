#pragma once
// What the program needs to know of the terminals it writes to: whether
// standard output and standard error are terminals, whether they are the
// same one, how wide a terminal is, and whether it takes escape codes.

#include <cstddef>
#include <string>

namespace sprintova::slips {

bool IsTerminal(int fd);

// Whether both descriptors are terminals, and the same one: a meter drawn
// on standard error would then run into the answer.
bool SameTerminal(int first, int second);

// Whether the answer, written to `path` ("-" for standard output), goes to
// the terminal at `fd`: standard output on it, or a path that names it
// (/dev/pts/3, /dev/stderr, or /dev/tty where it is the controlling one).
bool AnswerOnTerminal(const std::string& path, int fd);

// The columns of the terminal at `fd`, asked afresh at every call since a
// window may be resized; else those COLUMNS names; 0 when neither says.
std::size_t TerminalColumns(int fd);

// False for TERM=dumb, or no TERM: a terminal that moves the cursor back
// to the line's start and no more, and prints escape codes as they come.
bool TerminalTakesEscapes();

}  // namespace sprintova::slips
