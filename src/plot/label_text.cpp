/*
 * Formats the numbers in a picture's labels through FixedText, the unit alone choosing the
 * decimals and the suffix.
 */
#include "plot/label_text.hpp"

#include <cmath>

#include "plot/fixed_text.hpp"

namespace sprintova::plot {

int Decimals(Unit unit) { return unit == Unit::Seconds ? 3 : 1; }

const char* UnitName(Unit unit) { return unit == Unit::Seconds ? "s" : "mph"; }

std::string ValueText(double value, Unit unit) {
  return FixedText(value, Decimals(unit)) + " " + UnitName(unit);
}

std::string SignedText(double value, Unit unit) {
  return SignedNumber(value, Decimals(unit), "+") + " " + UnitName(unit);
}

std::string SignedNumber(double value, int decimals, std::string_view plus) {
  const std::string magnitude = FixedText(std::fabs(value), decimals);
  // Judged on the rounded digits, not the value: -0.0004 with 3 decimals gives "0.000", nothing
  // but zeros and a point, so no sign.
  const bool roundsToZero = magnitude.find_first_not_of("0.") == std::string::npos;
  return std::string(roundsToZero ? "" : value < 0 ? "\u2212" : plus) + magnitude;
}

}  // namespace sprintova::plot
