#pragma once
// A picture's bytes as a painter hands them to its sink, for the painters'
// tests.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "plot/painter.hpp"

namespace sprintova::plot {

inline std::string Painted(
    const std::function<std::optional<std::string>(const ByteSink&)>& paint) {
  std::string bytes;
  EXPECT_EQ(paint([&](std::string_view more) {
              bytes += more;
              return true;
            }),
            std::nullopt);
  return bytes;
}

}  // namespace sprintova::plot
