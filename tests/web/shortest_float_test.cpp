/*
 * Compares ShortestChars with std::to_chars text for text, over chosen edges, the surroundings of
 * each normal power of 2 and seeded random singles. Both writers fill a local buffer and return a
 * string, so a mismatch shows as two readable texts.
 */
#include "shortest_float.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace sprintova::web {
namespace {

std::string Library(float value) {
  char text[64];
  // The returned ptr marks the end, since to_chars writes no closing zero.
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

std::string Ours(float value) {
  char text[64];
  return {text, ShortestChars(text, text + sizeof text, value).ptr};
}

// The texts of the answers depend on this: every single the page writes
// must read as the program's.
TEST(ShortestChars, WritesEverySingleAsTheLibraryDoes) {
  // 123456792 has shortest digits 12345679 but is written with its own final 2.
  const float edges[] = {0.0f,
                         -0.0f,
                         1.0f,
                         10.0f,
                         1e-5f,
                         1e-4f,
                         123456792.0f,
                         1e10f,
                         16777216.0f,
                         0.1f,
                         1.5007195f,
                         6.5903936e-05f,
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  for (float value : edges) EXPECT_EQ(Ours(value), Library(value)) << Library(value);
  // Every power of 2, where the gap below is half the gap above, and a
  // neighbour each side.
  for (std::uint32_t exponent = 1; exponent < 255; ++exponent) {
    const std::uint32_t bits = exponent << 23;
    // For exponent 1, bits - 1 is the largest subnormal.
    for (std::uint32_t near : {bits - 1, bits, bits + 1}) {
      const float value = std::bit_cast<float>(near);
      EXPECT_EQ(Ours(value), Library(value)) << Library(value);
    }
  }
  std::mt19937 random(26);
  for (int i = 0; i < 200000; ++i) {
    // The mask clears the sign and the exponent's lowest bit, so the field is at most 254: no
    // infinity or NaN.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x7F7FFFFFu);
    ASSERT_EQ(Ours(value), Library(value)) << Library(value);
    const float time = std::uniform_real_distribution<float>(0.0f, 200.0f)(random);
    // Negated, since the mask above leaves no negative values.
    ASSERT_EQ(Ours(-time), Library(-time)) << Library(-time);
  }
  // 1.25 needs four characters, one more than fits.
  char small[3];
  EXPECT_EQ(ShortestChars(small, small + sizeof small, 1.25f).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace sprintova::web
