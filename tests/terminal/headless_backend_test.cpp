#include "terminal/headless_backend.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "process/signals.hpp"

namespace sprintova::terminal {
namespace {

using console::KeyText;

// The keys the headless backend makes of the bytes of its input.
std::vector<KeyText> KeysOf(const std::string& bytes) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(ends[1]);
  std::vector<KeyText> keys;
  {
    HeadlessBackend backend(ends[0], -1, KeySource::File);
    while (std::optional<KeyText> key = backend.PollKey(std::chrono::milliseconds{1000}))
      keys.push_back(*key);
    EXPECT_EQ(backend.Input(), console::InputState::Ended);
  }
  close(ends[0]);
  return keys;
}

TEST(HeadlessBackend, ALineEndOfAnyKindIsOneEnter) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<KeyText> want;
  } const cases[] = {
      {"line feed", "1\n", {"1", "\r"}},
      {"carriage return", "1\r", {"1", "\r"}},
      {"CR LF", "1\r\n2", {"1", "\r", "2"}},
      {"LF CR is two", "\n\r", {"\r", "\r"}},
      {"two CR LF pairs", "\r\n\r\n", {"\r", "\r"}},
      {"CR CR LF", "\r\r\n", {"\r", "\r"}},
      {"other bytes pass as they are",
       std::string("\x03\x1b\0\xff", 4),
       {"\x03", "\x1b", std::string(1, '\0'), "\xff"}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysOf(c.bytes), c.want) << c.name;
}

// The keys a wait for any key leaves for what comes next, when the bytes
// arrive in reads of `reads`, from a source of the kind `keys`.
std::vector<KeyText> KeysAfterAnyKey(KeySource keys, const std::vector<std::string>& reads) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  std::vector<KeyText> left;
  {
    HeadlessBackend backend(ends[0], -1, keys);
    auto send = [&](const std::string& bytes) {
      EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    };
    send(reads[0]);
    EXPECT_TRUE(backend.PollKey(std::chrono::milliseconds{1000}).has_value());
    backend.AnyKeyTaken();
    for (std::size_t i = 1; i < reads.size(); ++i) send(reads[i]);
    close(ends[1]);
    while (std::optional<KeyText> key = backend.PollKey(std::chrono::milliseconds{1000}))
      left.push_back(*key);
  }
  close(ends[0]);
  return left;
}

// A terminal in its line mode sends a key only with its Enter, the whole
// line at once: the wait for any key takes that line, so that its Enter
// does not answer the next question. Once, it answered the menu as 0.
TEST(HeadlessBackend, AWaitForAnyKeyTakesTheWholeLineOfATerminalInLineMode) {
  struct Case {
    const char* name;
    KeySource keys;
    std::vector<std::string> reads;
    std::vector<KeyText> left;
  } const cases[] = {
      {"a key and its Enter", KeySource::TerminalLines, {"x\n", "3\n"}, {"3", "\r"}},
      {"a line of several keys", KeySource::TerminalLines, {"xyz\n", "3\n"}, {"3", "\r"}},
      {"ended by CR LF", KeySource::TerminalLines, {"x\r\n3"}, {"3"}},
      {"Enter alone is the whole line", KeySource::TerminalLines, {"\n3\n"}, {"3", "\r"}},
      {"pushed out by Ctrl+D, without its end",
       KeySource::TerminalLines,
       {"x", "3\n"},
       {"3", "\r"}},
      {"a pipe: each byte one key", KeySource::File, {"x\n3\n"}, {"\r", "3", "\r"}},
      {"a terminal sending keys as typed", KeySource::Terminal, {"x\n3"}, {"\r", "3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysAfterAnyKey(c.keys, c.reads), c.left) << c.name;
}

TEST(ScreenText, WritesTwentyFiveRowsWithoutTrailingBlanksThenAFormFeedLine) {
  console::CellGrid cells;
  for (console::CellRow& row : cells) row.fill(console::Cell{' ', 0x07});
  cells[0][0].ch = 'A';
  cells[0][1].ch = ' ';
  cells[0][2].ch = 'B';
  cells[24][79].ch = 'Z';
  const std::string text = ScreenText(cells);
  const std::string middle(23, '\n');
  EXPECT_EQ(text, "A B\n" + middle + std::string(79, ' ') + "Z\n\f\n");
}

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
  HeadlessBackend backend(keys.read(), screens.write(), KeySource::File);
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

// Everything written so far to the read end of `screens`.
std::string Written(Pipe& screens) {
  Pipe::CloseEnd(screens.write());
  std::string text;
  char buffer[4096];
  for (ssize_t count; (count = ::read(screens.read(), buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(count));
  return text;
}

console::CellGrid ScreenSaying(char c) {
  console::CellGrid cells{};
  cells[2][4].ch = static_cast<std::uint8_t>(c);
  return cells;
}

// Screens that cannot be written end the program at its next wait, as the
// end of its keys does; only a reader that went away is no failure. Once,
// every screen was lost and the program said nothing.
TEST(HeadlessBackend, AFailedWriteEndsTheKeysAndSaysWhy) {
  process::FailWritesInsteadOfSignals();  // as main does first
  Pipe keys;
  ASSERT_EQ(::write(keys.write(), "x", 1), 1);
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  {
    HeadlessBackend backend(keys.read(), full, KeySource::File);
    EXPECT_EQ(backend.OutputFailure(), std::nullopt);
    backend.ScreenCleared(ScreenSaying('T'));
    EXPECT_EQ(backend.Input(), console::InputState::Ended);
    EXPECT_EQ(backend.OutputFailure(), std::optional<std::string>("No space left on device"));
  }
  close(full);

  Pipe unread;
  Pipe::CloseEnd(unread.read());
  HeadlessBackend gone(keys.read(), unread.write(), KeySource::File);
  gone.ScreenCleared(ScreenSaying('T'));
  EXPECT_EQ(gone.Input(), console::InputState::Ended);
  EXPECT_EQ(gone.OutputFailure(), std::nullopt);

  Pipe screens;
  HeadlessBackend closed(keys.read(), screens.write(), KeySource::File, true);
  closed.ScreenCleared(ScreenSaying('T'));
  EXPECT_EQ(closed.Input(), console::InputState::Ended);
  EXPECT_EQ(closed.OutputFailure(), std::optional<std::string>("standard output is closed"));
  EXPECT_EQ(Written(screens), "");
}

// A person at a dumb terminal used to see nothing until a screen was
// cleared: the screen now goes out before each wait, once.
TEST(HeadlessBackend, KeysFromATerminalSeeEachScreenBeforeTheWait) {
  Pipe keys;
  Pipe screens;
  HeadlessBackend backend(keys.read(), screens.write(), KeySource::Terminal);
  const console::CellGrid title = ScreenSaying('T');
  const console::CellGrid menu = ScreenSaying('M');
  backend.Show(console::CellGrid{}, {});  // nothing on it yet
  backend.Show(title, {});
  backend.Show(title, {});
  backend.ScreenCleared(title);  // already in front of them
  backend.Show(menu, {});
  backend.ProgramEnding(ScreenSaying('E'), {});
  EXPECT_EQ(Written(screens), ScreenText(title) + ScreenText(menu) + ScreenText(ScreenSaying('E')));
}

TEST(HeadlessBackend, KeysFromAPipeSeeOnlyFinishedScreens) {
  Pipe keys;
  Pipe screens;
  HeadlessBackend backend(keys.read(), screens.write(), KeySource::File);
  const console::CellGrid title = ScreenSaying('T');
  backend.Show(title, {});
  backend.ScreenCleared(title);
  backend.ScreenCleared(title);
  backend.ProgramEnding(console::CellGrid{}, {});
  EXPECT_EQ(Written(screens), ScreenText(title) + ScreenText(title));
}

}  // namespace
}  // namespace sprintova::terminal
