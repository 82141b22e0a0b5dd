#include "console/input_parse.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace sprintova::console {

namespace {

// Only this many significant digits of a decimal number are used.
constexpr std::size_t kSignificantDigits = 18;
// A written exponent stops growing here; far beyond any double's range, and
// small enough that adding the digit shift cannot overflow.
constexpr long kExponentCap = 100000;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
// Inside a decimal number a carriage return is skipped as well.
bool IsBlankInNumber(char c) { return IsBlank(c) || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Cursor {
  std::string_view line;
  std::size_t pos = 0;

  bool AtEnd() const { return pos >= line.size(); }
  char Current() const { return AtEnd() ? '\0' : line[pos]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(line[pos])) ++pos;
  }
  // The next byte of a decimal number, stepping over blanks inside it.
  char PeekInNumber() {
    while (!AtEnd() && IsBlankInNumber(line[pos])) ++pos;
    return Current();
  }
};

struct ScannedNumber {
  double value = 0.0;  // may be infinite when the exponent is beyond range
  bool whole = true;   // written without decimal point and exponent
  ParseFailure failure = ParseFailure::None;
};

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// Digits of the &H, &O and & forms, contiguous after the prefix.
double ScanRadixDigits(Cursor& cursor, int radix) {
  double value = 0.0;
  while (!cursor.AtEnd() && DigitValue(cursor.Current()) < radix) {
    value = value * radix + DigitValue(cursor.Current());
    ++cursor.pos;
  }
  return value;
}

double ScanRadixNumber(Cursor& cursor) {
  ++cursor.pos;  // the ampersand
  char c = cursor.Current();
  if (c == 'H' || c == 'h') {
    ++cursor.pos;
    return ScanRadixDigits(cursor, 16);
  }
  if (c == 'O' || c == 'o') ++cursor.pos;
  return ScanRadixDigits(cursor, 8);
}

// The value of significant digits times a power of ten, rounded once to the
// nearest double: strtod rounds correctly, where digit-by-digit arithmetic
// would drift in the last place.
double DecimalValue(const std::string& digits, long exponent) {
  if (digits.empty()) return 0.0;
  std::string text = digits + "e" + std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}

ScannedNumber ScanDecimalNumber(Cursor& cursor) {
  ScannedNumber number;
  bool negative = false;
  char c = cursor.PeekInNumber();
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++cursor.pos;
  }

  std::string digits;  // significant digits, the first non-zero one first
  long shift = 0;      // power of ten that scales `digits` to the value
  bool point = false;
  for (c = cursor.PeekInNumber(); IsDigit(c) || (c == '.' && !point);
       c = cursor.PeekInNumber()) {
    ++cursor.pos;
    if (c == '.') {
      point = true;
      number.whole = false;
    } else if (digits.empty() && c == '0') {
      if (point) --shift;
    } else if (digits.size() < kSignificantDigits) {
      digits.push_back(c);
      if (point) --shift;
    } else if (!point) {
      ++shift;  // dropped, but it still counts for the magnitude
    }
  }

  long written = 0;
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    ++cursor.pos;
    number.whole = false;
    bool negativeExponent = false;
    c = cursor.PeekInNumber();
    if (c == '+' || c == '-') {
      negativeExponent = c == '-';
      ++cursor.pos;
    }
    for (c = cursor.PeekInNumber(); IsDigit(c); c = cursor.PeekInNumber()) {
      ++cursor.pos;
      if (written < kExponentCap) written = written * 10 + (c - '0');
    }
    if (negativeExponent) written = -written;
  }

  double magnitude = DecimalValue(digits, shift + written);
  number.value = negative ? -magnitude : magnitude;
  return number;
}

// One number field: the number, an optional type mark, then only blanks.
ScannedNumber ScanNumber(std::string_view line) {
  Cursor cursor{line};
  cursor.SkipBlanks();
  ScannedNumber number;
  if (cursor.Current() == '&')
    number.value = ScanRadixNumber(cursor);
  else
    number = ScanDecimalNumber(cursor);

  char mark = cursor.PeekInNumber();
  if (mark == '!' || mark == '#') {
    ++cursor.pos;
  } else if (mark == '%') {
    if (!number.whole || number.value < -32768.0 || number.value > 32767.0)
      return {0.0, false, ParseFailure::TypeMismatch};
    ++cursor.pos;
  } else if (mark == '&') {
    if (!number.whole) return {0.0, false, ParseFailure::TypeMismatch};
    ++cursor.pos;
  }

  cursor.SkipBlanks();
  if (!cursor.AtEnd()) return {0.0, false, ParseFailure::RedoOnly};
  if (number.value == 0.0) number.value = 0.0;  // no negative zero
  return number;
}

}  // namespace

std::string_view FailureMessage(ParseFailure failure) {
  switch (failure) {
    case ParseFailure::Overflow: return "Overflow";
    case ParseFailure::TypeMismatch: return "Type mismatch";
    case ParseFailure::None:
    case ParseFailure::RedoOnly: break;
  }
  return {};
}

Parsed<std::int16_t> ParseInteger(std::string_view line) {
  ScannedNumber number = ScanNumber(line);
  if (number.failure != ParseFailure::None) return {0, number.failure};
  if (!std::isfinite(number.value)) return {0, ParseFailure::Overflow};
  // nearbyint rounds in the default mode: to nearest, ties to even.
  double rounded = std::nearbyint(number.value);
  if (rounded < -32768.0 || rounded > 32767.0) return {0, ParseFailure::Overflow};
  return {static_cast<std::int16_t>(rounded), ParseFailure::None};
}

Parsed<float> ParseSingle(std::string_view line) {
  ScannedNumber number = ScanNumber(line);
  if (number.failure != ParseFailure::None) return {0.0f, number.failure};
  if (!std::isfinite(number.value)) return {0.0f, ParseFailure::Overflow};
  // The double is rounded to the nearest single; past the largest single by
  // half a unit or more that rounding gives infinity.
  float single = static_cast<float>(number.value);
  if (std::isinf(single)) return {0.0f, ParseFailure::Overflow};
  return {single, ParseFailure::None};
}

Parsed<std::string> ParseText(std::string_view line) {
  Cursor cursor{line};
  cursor.SkipBlanks();
  std::string_view rest = line.substr(cursor.pos);
  if (!rest.empty() && rest.front() == '"') {
    std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return {std::string(rest.substr(1)), ParseFailure::None};
    cursor.pos += close + 1;
    cursor.SkipBlanks();
    if (!cursor.AtEnd()) return {{}, ParseFailure::RedoOnly};
    return {std::string(rest.substr(1, close - 1)), ParseFailure::None};
  }
  if (rest.find(',') != std::string_view::npos) return {{}, ParseFailure::RedoOnly};
  // Trailing spaces go; npos + 1 is 0, which leaves nothing of an all-blank rest.
  std::size_t kept = rest.find_last_not_of(' ') + 1;
  return {std::string(rest.substr(0, kept)), ParseFailure::None};
}

}  // namespace sprintova::console
