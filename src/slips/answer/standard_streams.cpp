/*
 * Answers questions about terminals from the system's device numbers, the window size and the
 * environment. A failed query counts as a plain "no" or as width 0, so callers get no error to
 * handle.
 */
#include "slips/answer/standard_streams.hpp"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "slips/options.hpp"

namespace sprintova::slips {

bool IsTerminal(int fd) { return isatty(fd) == 1; }

bool SameTerminal(int first, int second) {
  struct stat a {
  }, b{};
  if (!IsTerminal(first) || !IsTerminal(second)) return false;
  if (fstat(first, &a) != 0 || fstat(second, &b) != 0) return false;
  // The device number identifies the terminal, however each descriptor was opened.
  return a.st_rdev == b.st_rdev;
}

bool AnswerOnTerminal(const std::string& path, int fd) {
  if (IsStandardStream(path)) return SameTerminal(STDOUT_FILENO, fd);
  struct stat named {
  }, terminal{};
  // stat follows links, so /dev/stderr is judged by what it leads to; a path that does not exist
  // yet gives false.
  if (!IsTerminal(fd) || stat(path.c_str(), &named) != 0 || !S_ISCHR(named.st_mode) ||
      fstat(fd, &terminal) != 0)
    return false;
  if (named.st_rdev == terminal.st_rdev) return true;
  // /dev/tty stands for the process's controlling terminal, whichever it is.
  const dev_t controllingTerminal = makedev(5, 0);
  // /dev/tty has a number of its own on Linux, so the sessions are compared instead.
  return named.st_rdev == controllingTerminal && tcgetsid(fd) == getsid(0);
}

std::size_t TerminalColumns(int fd) {
  struct winsize size {};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  const char* columns = std::getenv("COLUMNS");
  if (columns == nullptr) return 0;
  const std::string_view text(columns);
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "120" gives 120, "120x" and "" give 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool TerminalTakesEscapes() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

}  // namespace sprintova::slips
