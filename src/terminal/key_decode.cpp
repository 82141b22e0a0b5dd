/*
 * Translates three kinds of terminal input into PC key texts: named keys, plain characters, and
 * characters that follow Esc. Named keys come from one constant table, which TerminalKeys hands
 * out as it is and KnownSequences turns into a map from byte sequences to key texts. CharacterKey
 * and AltKey each take a single character and return nothing when the PC keyboard has no match
 * they know. The functions share no changing state and may be called in any order; extended keys
 * from all of them take their form in TextOf.
 */
#include "terminal/key_decode.hpp"

#include "terminal/cp437.hpp"

namespace sprintova::terminal {

using console::KeyText;
namespace scan = console::scan;
using scan::FunctionKey;
using scan::Modifier;

namespace {

// The flag matters as much as the number: Character(13) is Enter, while an extended 13 would name
// a different key by its scan code.
constexpr PcKey Extended(std::uint8_t scanCode) { return {true, scanCode}; }
constexpr PcKey Character(std::uint8_t code) { return {false, code}; }

// Function keys: Shift, Ctrl and Alt with F1..F12 are kf13..kf24, kf25..kf36
// and kf49..kf60 in terminfo. The PC scan codes of F11 and F12 lie apart
// from F1..F10.
constexpr TerminalKey kTerminalKeys[] = {
    {"kf1", Extended(scan::FunctionKey(1))},
    {"kf2", Extended(scan::FunctionKey(2))},
    {"kf3", Extended(scan::FunctionKey(3))},
    {"kf4", Extended(scan::FunctionKey(4))},
    {"kf5", Extended(scan::FunctionKey(5))},
    {"kf6", Extended(scan::FunctionKey(6))},
    {"kf7", Extended(scan::FunctionKey(7))},
    {"kf8", Extended(scan::FunctionKey(8))},
    {"kf9", Extended(scan::FunctionKey(9))},
    {"kf10", Extended(scan::FunctionKey(10))},
    {"kf11", Extended(scan::FunctionKey(11))},
    {"kf12", Extended(scan::FunctionKey(12))},
    {"kf13", Extended(scan::FunctionKey(1, Modifier::Shift))},
    {"kf14", Extended(scan::FunctionKey(2, Modifier::Shift))},
    {"kf15", Extended(scan::FunctionKey(3, Modifier::Shift))},
    {"kf16", Extended(scan::FunctionKey(4, Modifier::Shift))},
    {"kf17", Extended(scan::FunctionKey(5, Modifier::Shift))},
    {"kf18", Extended(scan::FunctionKey(6, Modifier::Shift))},
    {"kf19", Extended(scan::FunctionKey(7, Modifier::Shift))},
    {"kf20", Extended(scan::FunctionKey(8, Modifier::Shift))},
    {"kf21", Extended(scan::FunctionKey(9, Modifier::Shift))},
    {"kf22", Extended(scan::FunctionKey(10, Modifier::Shift))},
    {"kf23", Extended(scan::FunctionKey(11, Modifier::Shift))},
    {"kf24", Extended(scan::FunctionKey(12, Modifier::Shift))},
    {"kf25", Extended(scan::FunctionKey(1, Modifier::Ctrl))},
    {"kf26", Extended(scan::FunctionKey(2, Modifier::Ctrl))},
    {"kf27", Extended(scan::FunctionKey(3, Modifier::Ctrl))},
    {"kf28", Extended(scan::FunctionKey(4, Modifier::Ctrl))},
    {"kf29", Extended(scan::FunctionKey(5, Modifier::Ctrl))},
    {"kf30", Extended(scan::FunctionKey(6, Modifier::Ctrl))},
    {"kf31", Extended(scan::FunctionKey(7, Modifier::Ctrl))},
    {"kf32", Extended(scan::FunctionKey(8, Modifier::Ctrl))},
    {"kf33", Extended(scan::FunctionKey(9, Modifier::Ctrl))},
    {"kf34", Extended(scan::FunctionKey(10, Modifier::Ctrl))},
    {"kf35", Extended(scan::FunctionKey(11, Modifier::Ctrl))},
    {"kf36", Extended(scan::FunctionKey(12, Modifier::Ctrl))},
    {"kf49", Extended(scan::FunctionKey(1, Modifier::Alt))},
    {"kf50", Extended(scan::FunctionKey(2, Modifier::Alt))},
    {"kf51", Extended(scan::FunctionKey(3, Modifier::Alt))},
    {"kf52", Extended(scan::FunctionKey(4, Modifier::Alt))},
    {"kf53", Extended(scan::FunctionKey(5, Modifier::Alt))},
    {"kf54", Extended(scan::FunctionKey(6, Modifier::Alt))},
    {"kf55", Extended(scan::FunctionKey(7, Modifier::Alt))},
    {"kf56", Extended(scan::FunctionKey(8, Modifier::Alt))},
    {"kf57", Extended(scan::FunctionKey(9, Modifier::Alt))},
    {"kf58", Extended(scan::FunctionKey(10, Modifier::Alt))},
    {"kf59", Extended(scan::FunctionKey(11, Modifier::Alt))},
    {"kf60", Extended(scan::FunctionKey(12, Modifier::Alt))},
    {"kcuu1", Extended(scan::kUp)},
    {"kri", Extended(scan::kUp)},
    {"kUP5", Extended(scan::kCtrlUp)},
    {"kUP3", Extended(scan::kAltUp)},
    {"kcud1", Extended(scan::kDown)},
    {"kind", Extended(scan::kDown)},
    {"kDN5", Extended(scan::kCtrlDown)},
    {"kDN3", Extended(scan::kAltDown)},
    {"kcub1", Extended(scan::kLeft)},
    {"kLFT", Extended(scan::kLeft)},
    {"kLFT5", Extended(scan::kCtrlLeft)},
    {"kLFT3", Extended(scan::kAltLeft)},
    {"kcuf1", Extended(scan::kRight)},
    {"kRIT", Extended(scan::kRight)},
    {"kRIT5", Extended(scan::kCtrlRight)},
    {"kRIT3", Extended(scan::kAltRight)},
    {"khome", Extended(scan::kHome)},
    {"kHOM", Extended(scan::kHome)},
    {"kHOM5", Extended(scan::kCtrlHome)},
    {"kHOM3", Extended(scan::kAltHome)},
    {"kend", Extended(scan::kEnd)},
    {"kEND", Extended(scan::kEnd)},
    {"kEND5", Extended(scan::kCtrlEnd)},
    {"kEND3", Extended(scan::kAltEnd)},
    {"kpp", Extended(scan::kPgUp)},
    {"kPRV", Extended(scan::kPgUp)},
    {"kPRV5", Extended(scan::kCtrlPgUp)},
    {"kPRV3", Extended(scan::kAltPgUp)},
    {"knp", Extended(scan::kPgDn)},
    {"kNXT", Extended(scan::kPgDn)},
    {"kNXT5", Extended(scan::kCtrlPgDn)},
    {"kNXT3", Extended(scan::kAltPgDn)},
    {"kich1", Extended(scan::kIns)},
    {"kIC", Extended(scan::kIns)},
    {"kIC5", Extended(scan::kCtrlIns)},
    {"kIC3", Extended(scan::kAltIns)},
    {"kdch1", Extended(scan::kDel)},
    {"kDC", Extended(scan::kDel)},
    {"kDC5", Extended(scan::kCtrlDel)},
    {"kDC3", Extended(scan::kAltDel)},
    {"kcbt", Extended(scan::kShiftTab)},
    {"kb2", Extended(scan::kCenter)},
    {"kbeg", Extended(scan::kCenter)},
    {"kbs", Character(8)},
    {"kent", Character(13)},
    {"ka1", Extended(scan::kHome)},
    {"ka3", Extended(scan::kPgUp)},
    {"kc1", Extended(scan::kEnd)},
    {"kc3", Extended(scan::kPgDn)},
};

}  // namespace

// An extended key becomes two bytes and a character one, so the length tells them apart even where
// the codes are equal. The cast keeps the bits of codes above 127, although char may be signed.
KeyText TextOf(PcKey key) {
  if (key.extended) return console::ExtendedKey(key.code);
  return KeyText(1, static_cast<char>(key.code));
}

// The view points into a constant table that lasts as long as the program, so callers may keep it.
std::span<const TerminalKey> TerminalKeys() { return kTerminalKeys; }

// Asks for each capability once, in table order, and that order settles conflicts.
KeySequences KnownSequences(const std::function<std::string(std::string_view)>& described) {
  KeySequences sequences;
  for (const TerminalKey& key : kTerminalKeys) {
    std::string sequence = described(key.capability);
    // A capability without a string is skipped, since an empty sequence would match before any
    // byte arrived. emplace leaves an existing entry alone, so the earlier row wins when two
    // capabilities share a string: if kdch1 and kbs both gave byte 127, it would mean Del, because
    // kdch1 is listed first. Moving rows can therefore change what a key does.
    if (!sequence.empty()) sequences.emplace(std::move(sequence), TextOf(key.pcKey));
  }
  return sequences;
}

// The switch takes the control characters whose meaning as keys must not depend on the code-page
// lookup; everything else, ASCII included, goes through that lookup.
std::optional<KeyText> CharacterKey(char32_t character) {
  switch (character) {
    // A lone zero byte cannot be a key text, because zero is the first byte of every extended key.
    case U'\0': return TextOf(Extended(scan::kCtrlAt));
    case U'\r': return KeyText(1, '\r');
    // Gives the same byte 8 as the kbs entry in the table, so Backspace reads alike whether it
    // arrives as a character or by name.
    case 127: return KeyText(1, '\b');
    default: break;
  }
  // For example, U+00E9 is byte 130 in code page 437, while a character outside the page yields no
  // key instead of a substitute.
  std::optional<std::uint8_t> byte = UnicodeToCp437(character);
  if (!byte) return std::nullopt;
  return KeyText(1, static_cast<char>(*byte));
}

// Scan codes follow the keys' places on the keyboard, not the alphabet, so letters go through a
// table indexed from A as 0: q gives 16.
std::optional<KeyText> AltKey(char32_t character) {
  if (character >= U'a' && character <= U'z')
    return TextOf(Extended(scan::kAltLetter[character - U'a']));
  // Capitals use the same entries, so Q also gives 16 and Shift or Caps Lock makes no difference
  // to an Alt letter.
  if (character >= U'A' && character <= U'Z')
    return TextOf(Extended(scan::kAltLetter[character - U'A']));
  // AltDigit receives the digit's value, 7 for the character 7, and not its character code.
  if (character >= U'0' && character <= U'9')
    return TextOf(Extended(scan::AltDigit(static_cast<int>(character - U'0'))));
  if (character == U'-') return TextOf(Extended(scan::kAltMinus));
  if (character == U'=') return TextOf(Extended(scan::kAltEquals));
  // An empty result means only that this function has no Alt form for the character, so the caller
  // can still try others.
  return std::nullopt;
}

}  // namespace sprintova::terminal
