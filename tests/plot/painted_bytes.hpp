#pragma once
// A picture's bytes as a painter hands them to its sink, for the painters'
// tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plot/painter.hpp"

namespace sprintova::plot {

inline std::string Painted(const std::function<process::Result<void>(const ByteSink&)>& paint) {
  std::string bytes;
  const process::Result<void> painted = paint([&](std::string_view more) {
    bytes += more;
    return true;
  });
  EXPECT_TRUE(painted.ok()) << painted.failure().message;
  return bytes;
}

}  // namespace sprintova::plot
