#pragma once
// A single's shortest text, as std::to_chars(first, last, value) writes it
// (the fewest significant digits that read back as the same single, in
// fixed or scientific form, whichever is shorter, fixed on a tie), for a C++
// library that lacks it: Debian's emscripten. Built from the C library's
// correctly rounded printf and strtof; a test holds it against
// std::to_chars on the build machine.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace sprintova::web {

inline std::to_chars_result ShortestChars(char* first, char* last, float value) {
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    text = std::signbit(value) ? "-0" : "0";
  } else {
    // The digits and exponent of the shortest of the correctly rounded
    // texts that read back as `value`; of one length, the next text up or
    // down may read back where the nearest does not, beside a power of 2.
    const float magnitude = std::fabs(value);
    std::string digits;
    int exponent = 0;
    for (int precision = 1; precision <= 9 && digits.empty(); ++precision) {
      char nearest[32];
      std::snprintf(nearest, sizeof nearest, "%.*e", precision - 1, static_cast<double>(magnitude));
      const char* e = std::strchr(nearest, 'e');
      std::string mantissa;
      for (const char* c = nearest; c < e; ++c)
        if (*c != '.') mantissa += *c;
      const int place = std::atoi(e + 1) - (precision - 1);  // of the last digit
      const unsigned long long middle = std::stoull(mantissa);
      const auto readsBack = [&](unsigned long long m, double& miss) {
        char candidate[40];
        std::snprintf(candidate, sizeof candidate, "%llue%d", m, place);
        miss = std::fabs(std::strtod(candidate, nullptr) - static_cast<double>(magnitude));
        return m != 0 && std::strtof(candidate, nullptr) == magnitude;
      };
      // The nearest text, ties to even, whenever it reads back; else the
      // nearer of its neighbours that does.
      unsigned long long chosen = 0;
      double miss = 0, best = 0;
      if (readsBack(middle, miss)) chosen = middle;
      for (unsigned long long m : {middle - 1, middle + 1})
        if (chosen != middle && readsBack(m, miss) && (chosen == 0 || miss < best)) {
          chosen = m;
          best = miss;
        }
      if (chosen == 0) continue;
      digits = std::to_string(chosen);
      exponent = place + static_cast<int>(digits.size()) - 1;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const std::string sign = value < 0 ? "-" : "";
    std::string sci = sign + digits.substr(0, 1);
    if (digits.size() > 1) sci += "." + digits.substr(1);
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += power;
    const int n = static_cast<int>(digits.size());
    std::string fixed = sign;
    if (exponent >= n - 1) {
      // A whole number is written with all its own digits, as the library does.
      char whole[48];
      std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
      fixed += whole;
    } else if (exponent >= 0) {
      fixed += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
               digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
      fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    text = fixed.size() <= sci.size() ? fixed : sci;
  }
  if (static_cast<std::size_t>(last - first) < text.size())
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

}  // namespace sprintova::web
