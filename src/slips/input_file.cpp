/*
 * Reads a file or standard input to its end into one string, or returns the system's error text.
 */
#include "slips/input_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "slips/options.hpp"

namespace sprintova::slips {

namespace {

std::variant<std::string, InputError> ReadAll(int fd) {
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // A read may bring less than a full buffer; only zero means the end.
    if (got == 0) return text;
    if (got < 0) {
      // Interrupted before any byte came, so nothing is lost by reading again.
      if (errno == EINTR) continue;
      return InputError{std::strerror(errno)};
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

std::variant<std::string, InputError> ReadWholeInput(const std::string& path) {
  if (IsStandardStream(path)) return ReadAll(STDIN_FILENO);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return InputError{std::strerror(errno)};
  std::variant<std::string, InputError> text = ReadAll(fd);
  close(fd);
  return text;
}

}  // namespace sprintova::slips
