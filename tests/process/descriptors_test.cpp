#include "process/descriptors.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

namespace sprintova::process {
namespace {

struct Pipe {
  explicit Pipe(int flags = 0) { EXPECT_EQ(pipe2(ends, flags), 0); }
  ~Pipe() {
    for (int end : ends)
      if (end >= 0) close(end);
  }
  int ends[2] = {-1, -1};
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[8192];
  for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(count));
  return text;
}

// More than a pipe holds, so that the writes come back partial; and a
// non-blocking pipe, which is full long before the reader catches up.
TEST(WriteAll, GoesOnUntilAllIsWritten) {
  for (int flags : {0, O_NONBLOCK}) {
    Pipe pipe(flags);
    std::string text(1 << 20, 'x');
    for (std::size_t i = 0; i < text.size(); i += 4093) text[i] = static_cast<char>('a' + i % 26);
    std::string read;
    std::thread reader([&] {
      fcntl(pipe.ends[0], F_SETFL, 0);
      read = ReadAll(pipe.ends[0]);
    });
    EXPECT_TRUE(WriteAll(pipe.ends[1], text)) << flags;
    close(pipe.ends[1]);
    pipe.ends[1] = -1;
    reader.join();
    EXPECT_EQ(read, text) << flags;
  }
}

TEST(WriteAll, AFailureSaysWhy) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  errno = 0;
  EXPECT_FALSE(WriteAll(full, "lost"));
  EXPECT_EQ(errno, ENOSPC);
  close(full);

  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);
  Pipe unread;
  close(unread.ends[0]);
  unread.ends[0] = -1;
  errno = 0;
  EXPECT_FALSE(WriteAll(unread.ends[1], "lost"));
  EXPECT_EQ(errno, EPIPE);
  sigaction(SIGPIPE, &before, nullptr);

  EXPECT_TRUE(WriteAll(-1, ""));  // nothing to write is never a failure
}

bool IsDevNull(int fd) {
  struct stat descriptor {
  }, devNull{};
  return fstat(fd, &descriptor) == 0 && stat("/dev/null", &devNull) == 0 &&
         descriptor.st_dev == devNull.st_dev && descriptor.st_ino == devNull.st_ino;
}

// Run in a child of its own, whose standard descriptors may be closed: the
// child answers with one byte per descriptor, 'c' for one found closed and
// now on /dev/null, 'o' for one left open as it was.
TEST(StandardDescriptors, EachClosedOneGetsDevNullAndIsNamed) {
  const bool cases[][3] = {
      {true, false, false}, {false, true, false},  {false, false, true},
      {true, true, true},   {false, false, false}, {false, true, true},
  };
  for (const auto& closing : cases) {
    Pipe answer;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Those left open are a pipe, whatever the test runs with.
      for (int fd = 0; fd < 3; ++fd)
        if (closing[fd])
          close(fd);
        else
          dup2(answer.ends[1], fd);
      const ClosedAtStart closed = OpenClosedStandardDescriptors();
      const bool said[] = {closed.input, closed.output, closed.error};
      char reply[3];
      for (int fd = 0; fd < 3; ++fd)
        reply[fd] = said[fd] && IsDevNull(fd) ? 'c' : !said[fd] && !IsDevNull(fd) ? 'o' : '?';
      // The next file opened takes a number above the standard three.
      const int next = open("/dev/null", O_RDONLY);
      if (next < 3) reply[0] = '!';
      _exit(write(answer.ends[1], reply, sizeof reply) == 3 ? 0 : 1);
    }
    close(answer.ends[1]);
    answer.ends[1] = -1;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    std::string want;
    for (bool closed : closing) want += closed ? 'c' : 'o';
    EXPECT_EQ(ReadAll(answer.ends[0]), want);
  }
}

}  // namespace
}  // namespace sprintova::process
