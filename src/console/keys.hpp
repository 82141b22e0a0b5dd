#pragma once
// The keys of the PC keyboard as the console receives them: a character key
// is a text of its one byte; an extended key (cursor, editing and function
// keys, and the Alt, Ctrl and Shift combinations that have no character) is
// a text of two bytes, 0 and the key's scan code. Every scan code the
// program names is named here, once.

#include <cstdint>
#include <string>

namespace sprintova::console {

using KeyText = std::string;

inline KeyText ExtendedKey(std::uint8_t scanCode) {
  return KeyText{'\0', static_cast<char>(scanCode)};
}

namespace scan {

// Ctrl+@, the one character key without a character of its own.
inline constexpr std::uint8_t kCtrlAt = 3;
inline constexpr std::uint8_t kShiftTab = 15;

inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;

inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kCtrlPgUp = 132;
inline constexpr std::uint8_t kCtrlUp = 141;
inline constexpr std::uint8_t kCtrlDown = 145;
inline constexpr std::uint8_t kCtrlIns = 146;
inline constexpr std::uint8_t kCtrlDel = 147;

inline constexpr std::uint8_t kAltHome = 151;
inline constexpr std::uint8_t kAltUp = 152;
inline constexpr std::uint8_t kAltPgUp = 153;
inline constexpr std::uint8_t kAltLeft = 155;
inline constexpr std::uint8_t kAltRight = 157;
inline constexpr std::uint8_t kAltEnd = 159;
inline constexpr std::uint8_t kAltDown = 160;
inline constexpr std::uint8_t kAltPgDn = 161;
inline constexpr std::uint8_t kAltIns = 162;
inline constexpr std::uint8_t kAltDel = 163;

inline constexpr std::uint8_t kAltMinus = 130;
inline constexpr std::uint8_t kAltEquals = 131;

// Alt with the keys that type neither a letter nor a digit.
inline constexpr std::uint8_t kAltEsc = 1;
inline constexpr std::uint8_t kAltBackspace = 14;
inline constexpr std::uint8_t kAltLeftBracket = 26;
inline constexpr std::uint8_t kAltRightBracket = 27;
inline constexpr std::uint8_t kAltEnter = 28;
inline constexpr std::uint8_t kAltSemicolon = 39;
inline constexpr std::uint8_t kAltQuote = 40;
inline constexpr std::uint8_t kAltBackquote = 41;
inline constexpr std::uint8_t kAltBackslash = 43;
inline constexpr std::uint8_t kAltComma = 51;
inline constexpr std::uint8_t kAltPeriod = 52;
inline constexpr std::uint8_t kAltSlash = 53;
inline constexpr std::uint8_t kAltTab = 165;

// Keypad 5 with NumLock off, alone and with Ctrl.
inline constexpr std::uint8_t kCenter = 76;
inline constexpr std::uint8_t kCtrlCenter = 143;

// F1..F12 alone and with Shift, Ctrl or Alt. F1..F10 of each kind lie in one
// run of ten; F11 and F12 came later and lie apart, in pairs.
enum class Modifier : std::uint8_t { None, Shift, Ctrl, Alt };
constexpr std::uint8_t FunctionKey(int number, Modifier modifier = Modifier::None) {
  const int kind = static_cast<int>(modifier);
  if (number >= 11) return static_cast<std::uint8_t>(133 + 2 * kind + (number - 11));
  return static_cast<std::uint8_t>(59 + (kind == 0 ? 0 : 25 + 10 * (kind - 1)) + (number - 1));
}
inline constexpr std::uint8_t kF1 = FunctionKey(1);
inline constexpr std::uint8_t kF10 = FunctionKey(10);
inline constexpr std::uint8_t kF11 = FunctionKey(11);
inline constexpr std::uint8_t kF12 = FunctionKey(12);
static_assert(FunctionKey(1, Modifier::Shift) == 84 && FunctionKey(10, Modifier::Alt) == 113 &&
              FunctionKey(12, Modifier::Ctrl) == 138 && FunctionKey(12, Modifier::Alt) == 140);

// Alt with a letter: the scan code of the letter's key, in the order of the
// keyboard's rows. Alt with 1..9 and 0 lie in one run.
inline constexpr std::uint8_t kAltLetter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::uint8_t AltDigit(int digit) {
  return static_cast<std::uint8_t>(digit == 0 ? 129 : 120 + (digit - 1));
}

}  // namespace scan
}  // namespace sprintova::console
