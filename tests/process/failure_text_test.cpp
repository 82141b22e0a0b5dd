#include <gtest/gtest.h>

#include <string>

#include "process/failure.hpp"
#include "process/messages.hpp"

namespace sprintova::process {
namespace {

// A failure's place goes before its message as compilers and grep give it;
// a line without a file names no place.
TEST(FailureText, PutsThePathAndLineBeforeTheMessage) {
  const struct {
    Failure failure;
    std::string text;
  } cases[] = {
      {{"unclosed quote", "log.csv", 7}, "log.csv:7: unclosed quote"},
      {{"No space left on device", "(standard output)"}, "(standard output): No space left on device"},
      {{"out of memory"}, "out of memory"},
      {{"no number", std::nullopt, 3}, "no number"},
      {{"", "log.csv", 1}, "log.csv:1: "},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureText(c.failure), c.text) << c.text;
}

TEST(Result, HoldsItsValueOrItsFailure) {
  Result<std::string> value = std::string("read");
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(*value, "read");
  const Result<std::string> failed = Failure{"unreadable", "log.csv"};
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure().path, "log.csv");
  EXPECT_TRUE(Result<void>().ok());
  EXPECT_EQ(Result<void>(Failure{"gone"}).failure().message, "gone");
}

}  // namespace
}  // namespace sprintova::process
