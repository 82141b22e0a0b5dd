#include "plot/fixed_text.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace sprintova::plot {

namespace {

// A significand of 53 bits times 10^3 is below 2^63: the most decimals the
// integers take.
constexpr std::array<std::uint64_t, 4> kPowersOfTen{1, 10, 100, 1000};

void AppendPrinted(std::string& out, double value, int decimals) {
  char text[400];  // the longest double with 3 decimals has 309 digits before them
  const int size = std::snprintf(text, sizeof text, "%.*f", decimals, value);
  out.append(text, static_cast<std::size_t>(size));
}

}  // namespace

void AppendFixed(std::string& out, double value, int decimals) {
  const double magnitude = std::fabs(value);
  constexpr double kIntegral = 0x1p52;  // from here on every double is an integer
  if (!std::isfinite(value) || decimals < 0 ||
      decimals >= static_cast<int>(kPowersOfTen.size()) || magnitude >= kIntegral) {
    AppendPrinted(out, value, decimals);
    return;
  }
  // magnitude = significand / 2^shift exactly, with a significand below
  // 2^53 and a shift of at least 1.
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;
  const std::uint64_t scaled = significand * kPowersOfTen[decimals];  // exact, below 2^63
  std::uint64_t units = 0;  // magnitude x 10^decimals, rounded
  if (shift < 64) {
    units = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (units & 1) != 0)) ++units;
  }  // else below 2^63 / 2^64: less than half a unit
  // The digits from the last, the point among them, and the sign.
  char text[32];
  char* first = std::end(text);
  for (int place = 0; place < decimals; ++place) {
    *--first = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (decimals > 0) *--first = '.';
  do {
    *--first = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  if (std::signbit(value)) *--first = '-';
  out.append(first, static_cast<std::size_t>(std::end(text) - first));
}

std::string FixedText(double value, int decimals) {
  std::string text;
  AppendFixed(text, value, decimals);
  return text;
}

}  // namespace sprintova::plot
