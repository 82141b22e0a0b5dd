#include "console/leading_digits.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace sprintova::console {
namespace {

float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

std::string DigitsOf(const LeadingDigits& lead) { return std::string(lead.digits, kLeadingDigits); }

struct LeadCase {
  const char* name;
  float value;
  std::string_view digits;
  int leadingExponent;
};

const LeadCase kLeadCases[] = {
    {"a short exact value is filled with 0s", 1.5f, "15000000000000000", 0},
    {"an integer", 1320.0f, "13200000000000000", 3},
    {"the sign is not a digit", -12.25f, "12250000000000000", 1},
    {"cut, not rounded, at the 17th digit", 2.675f, "26749999523162841", 0},
    {"a 17th digit of 9 stays", 0.1f, "10000000149011611", -1},
    {"the largest single", FromBits(0x7F7FFFFF), "34028234663852885", 38},
    {"the smallest normal single", FromBits(0x00800000), "11754943508222875", -38},
    {"the smallest denormal", FromBits(0x00000001), "14012984643248170", -45},
    // 3 x 2^-44 is the smallest odd multiple that needs 5^44, 3 x 2^-45
    // needs more: the two sides of where the whole-number path ends.
    {"5^44 at most", FromBits(0x2A400000), "17053025658242404", -13},
    {"more than 5^44", FromBits(0x29C00000), "85265128291212022", -14},
};

TEST(LeadingDigitsOf, CutsTheExactValueAtSeventeenDigits) {
  for (const LeadCase& c : kLeadCases) {
    const LeadingDigits lead = LeadingDigitsOf(c.value);
    EXPECT_EQ(DigitsOf(lead), c.digits) << c.name;
    EXPECT_EQ(lead.leadingExponent, c.leadingExponent) << c.name;
  }
}

// The exact value worked out by hand, as on paper, a decimal digit at a
// time: m x 2^e is m doubled e times, or for e below 0 m times 5 taken -e
// times, with the point moved -e places. Neither wide integers nor the C
// library's printing, which the code under test relies on.
LeadingDigits WorkedOutByHand(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & 0x7FFFFFFFu;
  std::uint32_t mantissa = bits & 0x7FFFFFu;
  int exponent = -149;
  if ((bits >> 23) != 0) {
    mantissa |= 0x800000u;
    exponent = static_cast<int>(bits >> 23) - 150;
  }
  std::vector<int> digits;  // the lowest first
  for (; mantissa != 0; mantissa /= 10) digits.push_back(static_cast<int>(mantissa % 10));
  const auto times = [&digits](int factor) {
    int carry = 0;
    for (int& digit : digits) {
      const int product = digit * factor + carry;
      digit = product % 10;
      carry = product / 10;
    }
    for (; carry != 0; carry /= 10) digits.push_back(carry % 10);
  };
  for (int k = 0; k < std::abs(exponent); ++k) times(exponent > 0 ? 2 : 5);
  LeadingDigits lead;
  for (int k = 0; k < kLeadingDigits; ++k) {
    const int from = static_cast<int>(digits.size()) - 1 - k;
    lead.digits[k] = static_cast<char>('0' + (from >= 0 ? digits[static_cast<std::size_t>(from)] : 0));
  }
  lead.leadingExponent = static_cast<int>(digits.size()) - 1 + std::min(exponent, 0);
  return lead;
}

TEST(LeadingDigitsOf, AgreesWithTheValueWorkedOutByHandAtEveryBinaryExponent) {
  // Mantissas with every bit set, none, only the lowest and a mixed one, at
  // every exponent of the single range, denormals included.
  const std::uint32_t mantissas[] = {0x000000, 0x000001, 0x7FFFFF, 0x400000, 0x2AAAAB, 0x0CCCCD};
  for (std::uint32_t biased = 0; biased < 255; ++biased) {
    for (const std::uint32_t mantissa : mantissas) {
      const std::uint32_t bits = biased << 23 | mantissa;
      if (bits == 0) continue;
      const float value = FromBits(bits);
      const LeadingDigits want = WorkedOutByHand(value);
      const LeadingDigits got = LeadingDigitsOf(value);
      EXPECT_EQ(DigitsOf(got), DigitsOf(want)) << std::hex << bits;
      EXPECT_EQ(got.leadingExponent, want.leadingExponent) << std::hex << bits;
    }
  }
}

}  // namespace
}  // namespace sprintova::console
