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

}  // namespace

std::string_view FixedInto(FixedBuffer& buffer, double value, int decimals) {
  const double magnitude = std::fabs(value);
  constexpr double kIntegral = 0x1p52;  // from here on every double is an integer
  if (!std::isfinite(value) || decimals < 0 ||
      decimals >= static_cast<int>(kPowersOfTen.size()) || magnitude >= kIntegral) {
    const int size = std::snprintf(buffer.text, sizeof buffer.text, "%.*f", decimals, value);
    return {buffer.text, static_cast<std::size_t>(size)};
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
  char* const end = std::end(buffer.text);
  char* first = end;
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
  return {first, static_cast<std::size_t>(end - first)};
}

void AppendFixed(std::string& out, double value, int decimals) {
  FixedBuffer buffer;
  out += FixedInto(buffer, value, decimals);
}

std::string FixedText(double value, int decimals) {
  std::string text;
  AppendFixed(text, value, decimals);
  return text;
}

}  // namespace sprintova::plot
