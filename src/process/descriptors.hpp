#pragma once
// File descriptors as both programs use them: a text written whole, and the
// three standard descriptors made safe at start.

#include <string_view>

namespace sprintova::process {

// Writes all of `bytes` to `fd`, going on after a partial or interrupted
// write and waiting while a non-blocking descriptor is full. False on a
// failure, with errno saying why. Async-signal-safe.
bool WriteAll(int fd, std::string_view bytes);

// Which of standard input, output and error were closed at start.
struct ClosedAtStart {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Opens /dev/null onto each of descriptors 0, 1 and 2 that is closed, so
// that nothing the program opens later takes one of their numbers and is
// read as its input or written as its output. To be called first thing in
// main, before anything opens a file. A descriptor that /dev/null cannot be
// opened onto stays closed. Says which were closed: a closed standard
// output has lost what is written to it, however well the writes go.
ClosedAtStart OpenClosedStandardDescriptors();

}  // namespace sprintova::process
