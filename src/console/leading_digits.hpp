#pragma once
// The leading decimal digits of a single's exact binary value, cut rather
// than rounded: enough for number formatting to round them itself.

namespace sprintova::console {

inline constexpr int kLeadingDigits = 17;

struct LeadingDigits {
  // The first 17 significant digits, 0s after the last where the exact value
  // has fewer.
  char digits[kLeadingDigits] = {};
  int leadingExponent = 0;  // of the first digit: value = d.ddd x 10^leadingExponent
};

// |value| for a finite nonzero `value`.
LeadingDigits LeadingDigitsOf(float value);

}  // namespace sprintova::console
