#include "terminal/headless_backend.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <future>
#include <thread>

namespace sprintova::terminal {
namespace {

using console::KeyText;

// The two ends of a pipe, closed when the test is done.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    for (int& end : ends) CloseEnd(end);
  }
  static void CloseEnd(int& end) {
    if (end >= 0) close(end);
    end = -1;
  }
  int& read() { return ends[0]; }
  int& write() { return ends[1]; }
  int ends[2] = {-1, -1};
};

// A break that lands after the console looked for one but before the wait
// began used to sleep out the wait; it must cut the wait short at once. The
// key written later only ends a wait that the break failed to end.
TEST(HeadlessBackend, ABreakJustBeforeTheWaitEndsIt) {
  Pipe keys;
  Pipe screens;
  HeadlessBackend backend(keys.read(), screens.write());
  std::raise(SIGINT);
  std::promise<void> waitEnded;
  std::thread lateKey([&keys, ended = waitEnded.get_future()] {
    if (ended.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) [[maybe_unused]]
      ssize_t written = ::write(keys.write(), "x", 1);
  });
  std::optional<KeyText> key = backend.PollKey(console::kUntilKey);
  waitEnded.set_value();
  lateKey.join();
  EXPECT_FALSE(key.has_value()) << "the wait went on until a key came";
  EXPECT_TRUE(backend.TakeBreak());
}

}  // namespace
}  // namespace sprintova::terminal
