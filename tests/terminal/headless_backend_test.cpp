#include "terminal/headless_backend.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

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
    HeadlessBackend backend(ends[0], -1);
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

}  // namespace
}  // namespace sprintova::terminal
