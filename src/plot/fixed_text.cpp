#include "plot/fixed_text.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace sprintova::plot {

namespace {

// A significand of 53 bits times 10^3 is below 2^63: the most decimals the
// integers take.
constexpr std::array<std::uint64_t, 4> kPowersOfTen{1, 10, 100, 1000};

std::string Printed(double value, int decimals) {
  char text[400];  // the longest double with 3 decimals has 309 digits before them
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string FixedText(double value, int decimals) {
  const double magnitude = std::fabs(value);
  constexpr double kIntegral = 0x1p52;  // from here on every double is an integer
  if (!std::isfinite(value) || decimals < 0 ||
      decimals >= static_cast<int>(kPowersOfTen.size()) || magnitude >= kIntegral)
    return Printed(value, decimals);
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
  const std::uint64_t power = kPowersOfTen[decimals];
  std::string text = std::signbit(value) ? "-" : "";
  text += std::to_string(units / power);
  if (decimals > 0) {
    text += '.';
    const std::string digits = std::to_string(units % power + power);  // "1" and the decimals
    text.append(digits, 1, std::string::npos);
  }
  return text;
}

}  // namespace sprintova::plot
