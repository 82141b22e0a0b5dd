/*
 * Writes byte runs out in full and puts /dev/null on closed standard descriptors. WriteAll loops
 * over what is left until nothing remains or an error ends it. The start-up check goes upward from
 * 0, because open gives the lowest free number.
 */
#include "process/descriptors.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace sprintova::process {

namespace {

bool IsClosed(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// The lowest free number is the one closed, since those below it are open.
bool OpenDevNullOnto(int fd) {
  const int opened = open("/dev/null", O_RDWR);
  if (opened < 0) return false;
  // If 0 could not be filled, open may return 0 for fd 1: it is copied onto 1, then closed again.
  if (opened == fd) return true;
  const bool moved = dup2(opened, fd) == fd;
  close(opened);
  return moved;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Waits without a time limit; the next write reports any error on the descriptor.
      pollfd room{fd, POLLOUT, 0};
      if (poll(&room, 1, -1) >= 0 || errno == EINTR) continue;
      return false;
    }
    if (written == 0) errno = EIO;  // no progress, and no reason given
    return false;
  }
  return true;
}

ClosedAtStart OpenClosedStandardDescriptors() {
  ClosedAtStart closed;
  bool* const flags[] = {&closed.input, &closed.output, &closed.error};
  for (int fd = 0; fd < 3; ++fd) {
    *flags[fd] = IsClosed(fd);
    if (*flags[fd]) OpenDevNullOnto(fd);
  }
  return closed;
}

}  // namespace sprintova::process
