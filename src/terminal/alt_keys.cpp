/*
 * Finds the extended key that stands for Alt with another key, given either a typed character or a
 * decoded key text. Both entry points reduce their input to a scan code lookup and wrap the result
 * with ExtendedKey; a one-byte key text takes the character route. Input without an Alt form gives
 * nullopt.
 */
#include "terminal/alt_keys.hpp"

#include <cstdint>
#include <string_view>

#include "terminal/pc_key_forms.hpp"

namespace sprintova::terminal {

namespace scan = console::scan;

namespace {

// Each key of the US layout that types neither a letter nor a blank, with
// the characters it types: alone, then with Shift.
struct AltCharacters {
  std::string_view characters;
  std::uint8_t scanCode;
};
constexpr AltCharacters kAltCharacters[] = {
    {"1!", scan::AltDigit(1)},     {"2@", scan::AltDigit(2)},       {"3#", scan::AltDigit(3)},
    {"4$", scan::AltDigit(4)},     {"5%", scan::AltDigit(5)},       {"6^", scan::AltDigit(6)},
    {"7&", scan::AltDigit(7)},     {"8*", scan::AltDigit(8)},       {"9(", scan::AltDigit(9)},
    {"0)", scan::AltDigit(0)},     {"-_", scan::kAltMinus},         {"=+", scan::kAltEquals},
    {"[{", scan::kAltLeftBracket}, {"]}", scan::kAltRightBracket},  {";:", scan::kAltSemicolon},
    {"'\"", scan::kAltQuote},      {"`~", scan::kAltBackquote},     {"\\|", scan::kAltBackslash},
    {",<", scan::kAltComma},       {".>", scan::kAltPeriod},        {"/?", scan::kAltSlash},
    {"\r", scan::kAltEnter},       {"\b\x7F", scan::kAltBackspace}, {"\t", scan::kAltTab},
    {"\x1B", scan::kAltEsc},
};

std::optional<std::uint8_t> AltOfCharacter(char character) {
  // Both cases give the same code: 'c' and 'C' are each index 2 of kAltLetter.
  if (character >= 'a' && character <= 'z') return scan::kAltLetter[character - 'a'];
  if (character >= 'A' && character <= 'Z') return scan::kAltLetter[character - 'A'];
  for (const AltCharacters& key : kAltCharacters)
    if (key.characters.find(character) != std::string_view::npos) return key.scanCode;
  return std::nullopt;
}

std::optional<std::uint8_t> AltOfExtended(std::uint8_t scanCode) {
  // A key matches in its plain, Shift or Ctrl form, so Alt overrides either modifier. An alt of 0
  // means the key has no such form, and the search goes on.
  for (const PcForms& key : pc::kEveryKey) {
    const bool same = key.plain == scanCode || key.shift == scanCode || key.ctrl == scanCode;
    if (same && key.alt != 0) return key.alt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<console::KeyText> AltFormOf(char32_t character) {
  // The range is checked before the cast to char, which could otherwise turn U+0161 into 0x61, the
  // letter 'a'.
  if (character == 0 || character >= 0x80) return std::nullopt;
  const std::optional<std::uint8_t> alt = AltOfCharacter(static_cast<char>(character));
  if (!alt) return std::nullopt;
  return console::ExtendedKey(*alt);
}

std::optional<console::KeyText> AltFormOf(const console::KeyText& key) {
  // Going through unsigned char keeps a byte such as 0xE9 at 233, which the range check then turns
  // down.
  if (key.size() == 1) return AltFormOf(static_cast<char32_t>(static_cast<unsigned char>(key[0])));
  // An extended key is a zero byte followed by its scan code; an empty or longer text has no Alt
  // form.
  if (key.size() != 2 || key[0] != '\0') return std::nullopt;
  const std::optional<std::uint8_t> alt = AltOfExtended(static_cast<std::uint8_t>(key[1]));
  if (!alt) return std::nullopt;
  return console::ExtendedKey(*alt);
}

}  // namespace sprintova::terminal
