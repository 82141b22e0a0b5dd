#include "console/leading_digits.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace sprintova::console {
namespace {

// A single is m x 2^e with a whole m below 2^24. Its exact value is a whole
// number times a power of ten: m x 2^e for e >= 0, or m x 5^-e x 10^e. Both
// fit in 128 bits for e from -44 up (5^44 x 2^24 < 2^128), which covers
// every single from about 5E-07 up; the C library prints the others.
__extension__ using Wide = unsigned __int128;
constexpr int kMostFives = 44;
constexpr std::array<Wide, kMostFives + 1> kPowersOfFive = [] {
  std::array<Wide, kMostFives + 1> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 5;
  return powers;
}();

constexpr std::uint64_t kTenToThe19 = 10'000'000'000'000'000'000u;
constexpr int kWideDigits = 39;  // 2^128 has 39 decimal digits

// The decimal digits of n > 0 in `out`, the first one first; their count.
int DecimalDigits(Wide n, char (&out)[kWideDigits]) {
  char reversed[kWideDigits];
  int count = 0;
  while (n > UINT64_MAX) {
    const Wide high = n / kTenToThe19;
    auto low = static_cast<std::uint64_t>(n - high * kTenToThe19);
    for (int k = 0; k < 19; ++k, low /= 10) reversed[count++] = static_cast<char>('0' + low % 10);
    n = high;
  }
  for (auto rest = static_cast<std::uint64_t>(n); rest != 0; rest /= 10)
    reversed[count++] = static_cast<char>('0' + rest % 10);
  std::reverse_copy(reversed, reversed + count, out);
  return count;
}

// The longest exact decimal expansion of a single (a normal number at the
// bottom of the range) has 112 significant digits; asking for more means the
// C library prints every digit exactly and rounds none of them away.
constexpr int kExactPrecision = 120;

LeadingDigits PrintedLeadingDigits(float value) {
  char text[kExactPrecision + 16];
  std::snprintf(text, sizeof text, "%.*e", kExactPrecision, std::fabs(static_cast<double>(value)));
  // text is "d.ddd...de+XX".
  LeadingDigits lead;
  int count = 0;
  const char* c = text;
  for (; *c != 'e'; ++c)
    if (*c != '.' && count < kLeadingDigits) lead.digits[count++] = *c;
  lead.leadingExponent = std::atoi(c + 1);
  return lead;
}

}  // namespace

LeadingDigits LeadingDigitsOf(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & 0x7FFF'FFFFu;
  const std::uint32_t biasedExponent = bits >> 23;
  std::uint32_t mantissa = bits & 0x7F'FFFFu;
  int exponent = -149;
  if (biasedExponent != 0) {
    mantissa |= 0x80'0000u;
    exponent = static_cast<int>(biasedExponent) - 150;
  }
  // Fewer factors of 5 to multiply by, the same value.
  const int evenBits = std::min(std::countr_zero(mantissa), std::max(-exponent, 0));
  mantissa >>= evenBits;
  exponent += evenBits;
  if (exponent < -kMostFives) return PrintedLeadingDigits(value);

  const Wide whole = exponent >= 0
                         ? Wide{mantissa} << exponent
                         : Wide{mantissa} * kPowersOfFive[static_cast<std::size_t>(-exponent)];
  char digits[kWideDigits];
  const int count = DecimalDigits(whole, digits);
  LeadingDigits lead;
  const int kept = std::min(count, kLeadingDigits);
  std::fill(std::copy(digits, digits + kept, lead.digits), std::end(lead.digits), '0');
  lead.leadingExponent = count - 1 + std::min(exponent, 0);
  return lead;
}

}  // namespace sprintova::console
