// The slips tests read the messages as the program writes them, under its
// own name.
#include <gtest/gtest.h>

#include "process/messages.hpp"

namespace {

class NamedProgram : public ::testing::Environment {
 public:
  void SetUp() override { sprintova::process::NameProgram("sprintova-slips"); }
};

[[maybe_unused]] ::testing::Environment* const named =
    ::testing::AddGlobalTestEnvironment(new NamedProgram);

}  // namespace
