#include "console/leading_digits.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

// The C library prints a single's exact value when asked for enough digits
// (the longest expansion has 112 significant digits).
LeadingDigits PrintedExactly(float value) {
  char text[160];
  std::snprintf(text, sizeof text, "%.120e", std::fabs(static_cast<double>(value)));
  LeadingDigits lead;
  int count = 0;
  const char* c = text;
  for (; *c != 'e'; ++c)
    if (*c != '.' && count < kLeadingDigits) lead.digits[count++] = *c;
  lead.leadingExponent = std::atoi(c + 1);
  return lead;
}

TEST(LeadingDigitsOf, AgreesWithTheExactPrintAtEveryBinaryExponent) {
  // Mantissas with every bit set, none, only the lowest and a mixed one, at
  // every exponent of the single range, denormals included.
  const std::uint32_t mantissas[] = {0x000000, 0x000001, 0x7FFFFF, 0x400000, 0x2AAAAB, 0x0CCCCD};
  for (std::uint32_t biased = 0; biased < 255; ++biased) {
    for (const std::uint32_t mantissa : mantissas) {
      const std::uint32_t bits = biased << 23 | mantissa;
      if (bits == 0) continue;
      const float value = FromBits(bits);
      const LeadingDigits want = PrintedExactly(value);
      const LeadingDigits got = LeadingDigitsOf(value);
      EXPECT_EQ(DigitsOf(got), DigitsOf(want)) << std::hex << bits;
      EXPECT_EQ(got.leadingExponent, want.leadingExponent) << std::hex << bits;
    }
  }
}

}  // namespace
}  // namespace sprintova::console
