/*
 * Checks which extended key stands for Alt with a given key. The first test takes each character
 * by code point, as a KeyText and as bytes after an Esc, and wants the same answer from all three.
 * The second covers letters, editing and function keys, and the keys that must give no Alt form.
 */
#include "terminal/alt_keys.hpp"

#include <gtest/gtest.h>

#include <string>

#include "terminal/key_decoder.hpp"

namespace sprintova::terminal {
namespace {

using console::KeyText;
namespace scan = console::scan;
const auto Extended = console::ExtendedKey;

// Every key of the US layout's rows that types neither a letter nor a
// blank, unshifted and shifted: with Alt each is the one scan code of its
// key, whichever of its two characters the terminal sent after the Esc.
TEST(AltKeys, EveryPunctuationAndDigitKeyShiftedOrNot) {
  // Each key appears twice, once per character: '1' and '!' both expect AltDigit(1).
  const std::pair<char, std::uint8_t> cases[] = {
      {'`', scan::kAltBackquote},   {'~', scan::kAltBackquote},    {'1', scan::AltDigit(1)},
      {'!', scan::AltDigit(1)},     {'2', scan::AltDigit(2)},      {'@', scan::AltDigit(2)},
      {'3', scan::AltDigit(3)},     {'#', scan::AltDigit(3)},      {'4', scan::AltDigit(4)},
      {'$', scan::AltDigit(4)},     {'5', scan::AltDigit(5)},      {'%', scan::AltDigit(5)},
      {'6', scan::AltDigit(6)},     {'^', scan::AltDigit(6)},      {'7', scan::AltDigit(7)},
      {'&', scan::AltDigit(7)},     {'8', scan::AltDigit(8)},      {'*', scan::AltDigit(8)},
      {'9', scan::AltDigit(9)},     {'(', scan::AltDigit(9)},      {'0', scan::AltDigit(0)},
      {')', scan::AltDigit(0)},     {'-', scan::kAltMinus},        {'_', scan::kAltMinus},
      {'=', scan::kAltEquals},      {'+', scan::kAltEquals},       {'[', scan::kAltLeftBracket},
      {'{', scan::kAltLeftBracket}, {']', scan::kAltRightBracket}, {'}', scan::kAltRightBracket},
      {'\\', scan::kAltBackslash},  {'|', scan::kAltBackslash},    {';', scan::kAltSemicolon},
      {':', scan::kAltSemicolon},   {'\'', scan::kAltQuote},       {'"', scan::kAltQuote},
      {',', scan::kAltComma},       {'<', scan::kAltComma},        {'.', scan::kAltPeriod},
      {'>', scan::kAltPeriod},      {'/', scan::kAltSlash},        {'?', scan::kAltSlash},
  };
  // Passed as constructed, with no sequences added, so the Esc pairs must decode without any.
  const KeySequences undescribed;
  for (const auto& [character, code] : cases) {
    // Names the character in a failure, since all the cases share the same expectations.
    SCOPED_TRACE(std::string(1, character));
    EXPECT_EQ(AltFormOf(static_cast<char32_t>(character)), Extended(code));
    EXPECT_EQ(AltFormOf(KeyText(1, character)), Extended(code));
    // Esc [ also begins the terminal's control sequences, yet with these arguments the two bytes
    // alone must read as a finished key, Alt with the bracket.
    const DecodedKey decoded = DecodeKey(std::string("\033") + character, undescribed, true, true);
    EXPECT_EQ(decoded.reading, KeyReading::Key);
    EXPECT_EQ(decoded.key, Extended(code));
  }
}

TEST(AltKeys, LettersEditingKeysAndTheKeysWithout) {
  // Letter case makes no difference: "Q" expects the entry at 'q' - 'a', which is 16. A Ctrl or
  // Shift form can give way to the Alt form, as Ctrl+Left and Shift+F12 do, but a key already in
  // its Alt form, such as kAltUp, has none.
  const std::pair<KeyText, std::optional<KeyText>> cases[] = {
      {"a", Extended(scan::kAltLetter[0])},
      {"Q", Extended(scan::kAltLetter['q' - 'a'])},
      {"z", Extended(scan::kAltLetter['z' - 'a'])},
      {"\r", Extended(scan::kAltEnter)},
      {"\b", Extended(scan::kAltBackspace)},
      {"\t", Extended(scan::kAltTab)},
      {"\x1B", Extended(scan::kAltEsc)},
      {Extended(scan::kUp), Extended(scan::kAltUp)},
      {Extended(scan::kCtrlLeft), Extended(scan::kAltLeft)},
      {Extended(scan::kPgDn), Extended(scan::kAltPgDn)},
      {Extended(scan::kDel), Extended(scan::kAltDel)},
      {Extended(scan::FunctionKey(6)), Extended(scan::FunctionKey(6, scan::Modifier::Alt))},
      {Extended(scan::FunctionKey(12, scan::Modifier::Shift)),
       Extended(scan::FunctionKey(12, scan::Modifier::Alt))},
      // No Alt form: the PC has none for these.
      {" ", std::nullopt},
      {"\x01", std::nullopt},
      {"\n", std::nullopt},
      {"\x82", std::nullopt},  // é
      {Extended(scan::kCtrlAt), std::nullopt},
      {Extended(scan::kShiftTab), std::nullopt},
      {Extended(scan::kCenter), std::nullopt},
      {Extended(scan::kAltUp), std::nullopt},
  };
  EXPECT_EQ(AltFormOf(U'\x7F'), Extended(scan::kAltBackspace));  // the Unix erase character
  // The same letter as the "\x82" case in the table, here as a code point: neither overload may
  // find an Alt form.
  EXPECT_FALSE(AltFormOf(U'\u00E9').has_value());
  // Turning the code point into its byte before the lookup would wrongly give Alt+Backspace here.
  EXPECT_FALSE(AltFormOf(U'\u25D8').has_value());  // the glyph of byte 8, which is no Backspace
  for (const auto& [key, alt] : cases) {
    // The last byte tells the cases apart, being the scan code of an extended key. The cast
    // through unsigned char prints "\x82" as 130 and not as a negative number.
    EXPECT_EQ(AltFormOf(key), alt) << static_cast<int>(static_cast<unsigned char>(key.back()));
  }
}

}  // namespace
}  // namespace sprintova::terminal
