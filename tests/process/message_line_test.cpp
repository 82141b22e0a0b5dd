#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "process/messages.hpp"

namespace sprintova::process {
namespace {

// What Say writes to standard error, caught in a file.
std::string SaidOnStandardError(std::string_view message) {
  std::FILE* caught = std::tmpfile();
  const int kept = dup(STDERR_FILENO);
  dup2(fileno(caught), STDERR_FILENO);
  Say(message);
  dup2(kept, STDERR_FILENO);
  close(kept);
  std::string text(static_cast<std::size_t>(ftell(caught)), '\0');
  rewind(caught);
  text.resize(std::fread(text.data(), 1, text.size(), caught));
  std::fclose(caught);
  return text;
}

// The line as Say writes it and as MessageLine gives it, also where it is
// longer than Say gathers at once and its escapes fall across that.
TEST(MessageLine, SayAndMessageLineWriteTheSameLine) {
  NameProgram("sprintova-slips");
  const std::string longMessage = std::string(500, 'a') + "\x1b[2J" + std::string(1500, 'b');
  const struct {
    std::string message;
    std::string line;
  } cases[] = {
      {"out of memory", "sprintova-slips: out of memory\n"},
      {"log.csv: a\nb", "sprintova-slips: log.csv: a\\nb\n"},
      {longMessage,
       "sprintova-slips: " + std::string(500, 'a') + "\\x1b[2J" + std::string(1500, 'b') + "\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageLine(c.message), c.line);
    EXPECT_EQ(SaidOnStandardError(c.message), c.line);
  }
}

// A message that needs no escapes is handed on as it stands, not copied:
// nothing is allocated for it, so that running out of memory can be said.
TEST(MessageLine, AMessageWithoutEscapesIsHandedOnUncopied) {
  NameProgram("sprintova");
  const std::string_view message = "out of memory";
  std::vector<std::string_view> pieces;
  WriteMessageLine(message, [&](std::string_view piece) { pieces.push_back(piece); });
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[2].data(), message.data());
  EXPECT_EQ(std::string(pieces[0]) + std::string(pieces[1]) + std::string(pieces[2]) +
                std::string(pieces[3]),
            "sprintova: out of memory\n");
}

}  // namespace
}  // namespace sprintova::process
