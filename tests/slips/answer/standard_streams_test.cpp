#include "slips/answer/standard_streams.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

namespace sprintova::slips {
namespace {

// A pseudo-terminal: its master, and its terminal's end opened once.
struct Pty {
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
      terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~Pty() {
    if (terminal >= 0) close(terminal);
    if (master >= 0) close(master);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  int master = -1;
  int terminal = -1;
};

// Every terminal of the kind lies on one device (the pty file system):
// only the terminal's own number tells two apart.
TEST(SameTerminal, IsTheSameTerminalAndNotAnotherOfItsKind) {
  Pty first, second;
  ASSERT_GE(first.terminal, 0);
  ASSERT_GE(second.terminal, 0);
  const int again = open(ptsname(first.master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(again, 0);
  EXPECT_TRUE(SameTerminal(first.terminal, again));
  EXPECT_TRUE(SameTerminal(first.terminal, first.terminal));
  EXPECT_FALSE(SameTerminal(first.terminal, second.terminal));
  close(again);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  EXPECT_FALSE(SameTerminal(null, null));  // no terminal at all
  close(null);
}

}  // namespace
}  // namespace sprintova::slips
