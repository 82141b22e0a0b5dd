#include "console/number_format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "console/leading_digits.hpp"

namespace sprintova::console {
namespace {

constexpr int kSignificantDigits = 16;
// The 17th digit decides the rounding of the 16th.
static_assert(kLeadingDigits == kSignificantDigits + 1);
constexpr int kPlainDigits = 7;
constexpr int kLongestTemplate = 24;
// A field that needs more than this many positions beyond its integer
// positions switches to the exponent form.
constexpr int kMostExtraPositions = 4;

bool IsZero(const DigitString& value) { return value.digits == "0"; }

void DropTrailingZeros(DigitString& value) {
  while (value.digits.size() > 1 && value.digits.back() == '0') {
    value.digits.pop_back();
    ++value.exponent;
  }
}

int DigitCount(const DigitString& value) { return static_cast<int>(value.digits.size()); }

// Exponent of the first digit.
int LeadingExponent(const DigitString& value) { return DigitCount(value) + value.exponent - 1; }

// The digit in the place of 10 to the power `place`; 0 outside the digits.
char DigitAt(const DigitString& value, int place) {
  if (place < value.exponent || place > LeadingExponent(value)) return '0';
  return value.digits[static_cast<std::size_t>(LeadingExponent(value) - place)];
}

// The digits from the place `highest` down to `lowest`, nothing when
// highest < lowest.
void AppendPlaces(std::string& out, const DigitString& value, int highest, int lowest) {
  for (int place = highest; place >= lowest; --place) out += DigitAt(value, place);
}

// "E", the sign of the exponent and at least two digits.
std::string ExponentText(int exponent) {
  std::string text = exponent < 0 ? "E-" : "E+";
  const std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 2) text += '0';
  return text + digits;
}

// A value with `integerDigits` digits before the point (0 or less when it
// is below 1) laid out as a field. With padding the integer part takes
// `positions` characters, and a value below 1 gets a 0 before the point
// only when a position is spare; the 0 stands after the sign.
std::string FixedField(const DigitString& value, bool negative, int integerDigits,
                       const FieldTemplate& field, std::optional<int> positions) {
  const int shownIntegerDigits = std::max(integerDigits, 0);
  std::string out;
  bool zeroBeforePoint = false;
  if (positions) {
    int spare = *positions - shownIntegerDigits - (negative ? 1 : 0);
    if (spare > 0 && integerDigits <= 0) {
      zeroBeforePoint = true;
      --spare;
    }
    out.append(static_cast<std::size_t>(std::max(spare, 0)), ' ');
  }
  if (negative) out += '-';
  if (zeroBeforePoint) out += '0';
  AppendPlaces(out, value, shownIntegerDigits - 1, 0);
  if (field.hasPoint) out += '.';
  AppendPlaces(out, value, -1, -field.decimalPlaces);
  return out;
}

// The exponent form of a field far too narrow for its value: a sign
// position, the integer positions less one as digits, the decimal places,
// then the exponent. The digits are cut once from the value's own digit
// string so that the mantissa is not rounded twice.
std::string ExponentField(const DigitString& value, const FieldTemplate& field) {
  int digitsBeforePoint = std::max(field.integerPositions - 1, 0);
  // A template of one position without decimals still shows one digit.
  if (digitsBeforePoint + field.decimalPlaces == 0) digitsBeforePoint = 1;
  DigitString mantissa = RoundDigits(value, digitsBeforePoint + field.decimalPlaces);
  const int exponent = LeadingExponent(mantissa) - digitsBeforePoint + 1;
  mantissa.exponent -= exponent;
  return FixedField(mantissa, value.negative, digitsBeforePoint, field, digitsBeforePoint + 1) +
         ExponentText(exponent);
}

}  // namespace

DigitString DigitStringOf(float value) {
  // Values the program computes are finite; anything else still prints
  // rather than ending the program: an infinity as the largest single of its
  // sign, a NaN as zero.
  if (std::isnan(value)) return DigitString{};
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
  if (value == 0.0f) return DigitString{};

  const LeadingDigits lead = LeadingDigitsOf(value);
  DigitString truncated{std::signbit(value), std::string(lead.digits, kLeadingDigits),
                        lead.leadingExponent - kLeadingDigits + 1};
  DropTrailingZeros(truncated);
  return RoundDigits(truncated, kSignificantDigits);
}

DigitString RoundDigits(DigitString value, int count) {
  const int length = DigitCount(value);
  if (length <= count) return value;
  const bool roundUp = value.digits[static_cast<std::size_t>(count)] >= '5';
  if (count == 0) {
    if (!roundUp) return DigitString{};
    value.digits = "1";
    value.exponent += length;
    return value;
  }
  value.digits.resize(static_cast<std::size_t>(count));
  value.exponent += length - count;
  if (roundUp) {
    // A 9 that overflows is dropped and the carry moves left.
    while (!value.digits.empty() && value.digits.back() == '9') {
      value.digits.pop_back();
      ++value.exponent;
    }
    if (value.digits.empty()) {
      value.digits = "1";
    } else {
      ++value.digits.back();
    }
  }
  DropTrailingZeros(value);
  return value;
}

std::string PlainForm(float value) { return PlainForm(DigitStringOf(value)); }

std::string PlainForm(const DigitString& value) {
  const DigitString rounded = RoundDigits(value, kPlainDigits);
  const int count = DigitCount(rounded);
  const int exponent = rounded.exponent;
  std::string out(1, rounded.negative && !IsZero(rounded) ? '-' : ' ');

  // The fixed form shows at most 7 digits before the point and its last
  // digit at most 7 places after it.
  if (exponent >= -kPlainDigits && count + exponent <= kPlainDigits) {
    const int integerDigits = count + exponent;
    if (integerDigits <= 0) {
      out += '.';
      out.append(static_cast<std::size_t>(-integerDigits), '0');
      out += rounded.digits;
    } else if (integerDigits < count) {
      out += rounded.digits.substr(0, static_cast<std::size_t>(integerDigits));
      out += '.';
      out += rounded.digits.substr(static_cast<std::size_t>(integerDigits));
    } else {
      out += rounded.digits;
      out.append(static_cast<std::size_t>(exponent), '0');
    }
  } else {
    out += rounded.digits[0];
    if (count > 1) {
      out += '.';
      out += rounded.digits.substr(1);
    }
    out += ExponentText(LeadingExponent(rounded));
  }
  out += ' ';
  return out;
}

std::optional<FieldTemplate> ParseTemplate(std::string_view fieldTemplate) {
  if (fieldTemplate.size() > static_cast<std::size_t>(kLongestTemplate)) return std::nullopt;
  FieldTemplate field;
  for (const char c : fieldTemplate) {
    if (c == '.') {
      if (field.hasPoint) return std::nullopt;
      field.hasPoint = true;
    } else if (c != '#') {
      return std::nullopt;
    } else if (field.hasPoint) {
      ++field.decimalPlaces;
    } else {
      ++field.integerPositions;
    }
  }
  if (field.integerPositions + field.decimalPlaces == 0) return std::nullopt;
  return field;
}

std::optional<std::string> FieldText(std::string_view fieldTemplate, float value) {
  const std::optional<FieldTemplate> field = ParseTemplate(fieldTemplate);
  if (!field) return std::nullopt;
  return FieldText(*field, value);
}

std::string FieldText(const FieldTemplate& field, float value) {
  const DigitString digits = DigitStringOf(value);
  const bool negative = digits.negative;

  // Cut at the last decimal place. A value whose first digit lies beyond
  // the place after that keeps its digits, all of which fall outside the
  // field, so it shows as zeros.
  const int keptDigits = DigitCount(digits) + digits.exponent + field.decimalPlaces;
  const DigitString rounded = keptDigits < 0 ? digits : RoundDigits(digits, keptDigits);
  const int integerDigits = IsZero(rounded) ? 0 : DigitCount(rounded) + rounded.exponent;

  const int needed = std::max(integerDigits, 0) + (negative ? 1 : 0);
  const int excess = needed - field.integerPositions;
  if (excess <= 0) return FixedField(rounded, negative, integerDigits, field, field.integerPositions);
  if (excess <= kMostExtraPositions) {
    return "%" + FixedField(rounded, negative, integerDigits, field, std::nullopt);
  }
  return "%" + ExponentField(digits, field);
}

}  // namespace sprintova::console
