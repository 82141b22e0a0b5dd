#pragma once
// Turning a single into the characters the program prints: the plain form
// (as many characters as the number needs) and template fields such as
// "##.##". Pure functions; printing them is print_number.hpp.

#include <optional>
#include <string>
#include <string_view>

namespace sprintova::console {

// A value as a sign, a string of decimal digits without trailing zeros and
// the exponent of its last digit: the value is the digits read as a whole
// number times 10 to the power `exponent`. Zero is the digit "0" with
// exponent 0 and no sign.
struct DigitString {
  bool negative = false;
  std::string digits = "0";
  int exponent = 0;
  friend bool operator==(const DigitString&, const DigitString&) = default;
};

// The exact binary value taken to 16 significant digits, half up at the
// 17th. Negative zero gives zero.
DigitString DigitStringOf(float value);

// Rounds to `count` digits (count >= 0), half away from zero on the digits
// as they stand. Rounding to 0 digits keeps a 1 in the place left of the
// first digit when that digit is 5 or more, else gives zero.
DigitString RoundDigits(DigitString value, int count);

// The plain form with its sign position and trailing blank: " .5 ",
// "-1.25 ", " 1.234568E+07 ".
std::string PlainForm(float value);
std::string PlainForm(const DigitString& value);

// A template of "#" with at most one ".".
struct FieldTemplate {
  int integerPositions = 0;
  int decimalPlaces = 0;
  bool hasPoint = false;
};

// Empty when the template has no "#", more than one ".", any other
// character, or 25 or more positions.
std::optional<FieldTemplate> ParseTemplate(std::string_view fieldTemplate);

// The field text of `value` through the template: exactly the template's
// width when it fits, else led by "%". Empty when the template is illegal.
std::optional<std::string> FieldText(std::string_view fieldTemplate, float value);
std::string FieldText(const FieldTemplate& field, float value);

}  // namespace sprintova::console
