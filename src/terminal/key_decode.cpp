#include "terminal/key_decode.hpp"

#include "terminal/cp437.hpp"

namespace sprintova::terminal {

using console::KeyText;
namespace scan = console::scan;
using scan::FunctionKey;
using scan::Modifier;

namespace {

constexpr PcKey Extended(std::uint8_t scanCode) { return {true, scanCode}; }
constexpr PcKey Character(std::uint8_t code) { return {false, code}; }

// Function keys: Shift, Ctrl and Alt with F1..F12 are kf13..kf24, kf25..kf36
// and kf49..kf60 in terminfo, and xterm adds ";2", ";5" or ";3" to the
// sequence. The PC scan codes of F11 and F12 lie apart from F1..F10.
constexpr TerminalKey kTerminalKeys[] = {
    {"kf1", Extended(scan::FunctionKey(1)), {"\033OP", "\033[11~"}},
    {"kf2", Extended(scan::FunctionKey(2)), {"\033OQ", "\033[12~"}},
    {"kf3", Extended(scan::FunctionKey(3)), {"\033OR", "\033[13~"}},
    {"kf4", Extended(scan::FunctionKey(4)), {"\033OS", "\033[14~"}},
    {"kf5", Extended(scan::FunctionKey(5)), {"\033[15~"}},
    {"kf6", Extended(scan::FunctionKey(6)), {"\033[17~"}},
    {"kf7", Extended(scan::FunctionKey(7)), {"\033[18~"}},
    {"kf8", Extended(scan::FunctionKey(8)), {"\033[19~"}},
    {"kf9", Extended(scan::FunctionKey(9)), {"\033[20~"}},
    {"kf10", Extended(scan::FunctionKey(10)), {"\033[21~"}},
    {"kf11", Extended(scan::FunctionKey(11)), {"\033[23~"}},
    {"kf12", Extended(scan::FunctionKey(12)), {"\033[24~"}},
    {"kf13", Extended(scan::FunctionKey(1, Modifier::Shift)), {"\033[1;2P"}},
    {"kf14", Extended(scan::FunctionKey(2, Modifier::Shift)), {"\033[1;2Q"}},
    {"kf15", Extended(scan::FunctionKey(3, Modifier::Shift)), {"\033[1;2R"}},
    {"kf16", Extended(scan::FunctionKey(4, Modifier::Shift)), {"\033[1;2S"}},
    {"kf17", Extended(scan::FunctionKey(5, Modifier::Shift)), {"\033[15;2~"}},
    {"kf18", Extended(scan::FunctionKey(6, Modifier::Shift)), {"\033[17;2~"}},
    {"kf19", Extended(scan::FunctionKey(7, Modifier::Shift)), {"\033[18;2~"}},
    {"kf20", Extended(scan::FunctionKey(8, Modifier::Shift)), {"\033[19;2~"}},
    {"kf21", Extended(scan::FunctionKey(9, Modifier::Shift)), {"\033[20;2~"}},
    {"kf22", Extended(scan::FunctionKey(10, Modifier::Shift)), {"\033[21;2~"}},
    {"kf23", Extended(scan::FunctionKey(11, Modifier::Shift)), {"\033[23;2~"}},
    {"kf24", Extended(scan::FunctionKey(12, Modifier::Shift)), {"\033[24;2~"}},
    {"kf25", Extended(scan::FunctionKey(1, Modifier::Ctrl)), {"\033[1;5P"}},
    {"kf26", Extended(scan::FunctionKey(2, Modifier::Ctrl)), {"\033[1;5Q"}},
    {"kf27", Extended(scan::FunctionKey(3, Modifier::Ctrl)), {"\033[1;5R"}},
    {"kf28", Extended(scan::FunctionKey(4, Modifier::Ctrl)), {"\033[1;5S"}},
    {"kf29", Extended(scan::FunctionKey(5, Modifier::Ctrl)), {"\033[15;5~"}},
    {"kf30", Extended(scan::FunctionKey(6, Modifier::Ctrl)), {"\033[17;5~"}},
    {"kf31", Extended(scan::FunctionKey(7, Modifier::Ctrl)), {"\033[18;5~"}},
    {"kf32", Extended(scan::FunctionKey(8, Modifier::Ctrl)), {"\033[19;5~"}},
    {"kf33", Extended(scan::FunctionKey(9, Modifier::Ctrl)), {"\033[20;5~"}},
    {"kf34", Extended(scan::FunctionKey(10, Modifier::Ctrl)), {"\033[21;5~"}},
    {"kf35", Extended(scan::FunctionKey(11, Modifier::Ctrl)), {"\033[23;5~"}},
    {"kf36", Extended(scan::FunctionKey(12, Modifier::Ctrl)), {"\033[24;5~"}},
    {"kf49", Extended(scan::FunctionKey(1, Modifier::Alt)), {"\033[1;3P"}},
    {"kf50", Extended(scan::FunctionKey(2, Modifier::Alt)), {"\033[1;3Q"}},
    {"kf51", Extended(scan::FunctionKey(3, Modifier::Alt)), {"\033[1;3R"}},
    {"kf52", Extended(scan::FunctionKey(4, Modifier::Alt)), {"\033[1;3S"}},
    {"kf53", Extended(scan::FunctionKey(5, Modifier::Alt)), {"\033[15;3~"}},
    {"kf54", Extended(scan::FunctionKey(6, Modifier::Alt)), {"\033[17;3~"}},
    {"kf55", Extended(scan::FunctionKey(7, Modifier::Alt)), {"\033[18;3~"}},
    {"kf56", Extended(scan::FunctionKey(8, Modifier::Alt)), {"\033[19;3~"}},
    {"kf57", Extended(scan::FunctionKey(9, Modifier::Alt)), {"\033[20;3~"}},
    {"kf58", Extended(scan::FunctionKey(10, Modifier::Alt)), {"\033[21;3~"}},
    {"kf59", Extended(scan::FunctionKey(11, Modifier::Alt)), {"\033[23;3~"}},
    {"kf60", Extended(scan::FunctionKey(12, Modifier::Alt)), {"\033[24;3~"}},
    {"kcuu1", Extended(scan::kUp), {"\033[A", "\033OA"}},
    {"kri", Extended(scan::kUp), {"\033[1;2A"}},
    {"kUP5", Extended(scan::kCtrlUp), {"\033[1;5A"}},
    {"kUP3", Extended(scan::kAltUp), {"\033[1;3A"}},
    {"kcud1", Extended(scan::kDown), {"\033[B", "\033OB"}},
    {"kind", Extended(scan::kDown), {"\033[1;2B"}},
    {"kDN5", Extended(scan::kCtrlDown), {"\033[1;5B"}},
    {"kDN3", Extended(scan::kAltDown), {"\033[1;3B"}},
    {"kcub1", Extended(scan::kLeft), {"\033[D", "\033OD"}},
    {"kLFT", Extended(scan::kLeft), {"\033[1;2D"}},
    {"kLFT5", Extended(scan::kCtrlLeft), {"\033[1;5D"}},
    {"kLFT3", Extended(scan::kAltLeft), {"\033[1;3D"}},
    {"kcuf1", Extended(scan::kRight), {"\033[C", "\033OC"}},
    {"kRIT", Extended(scan::kRight), {"\033[1;2C"}},
    {"kRIT5", Extended(scan::kCtrlRight), {"\033[1;5C"}},
    {"kRIT3", Extended(scan::kAltRight), {"\033[1;3C"}},
    {"khome", Extended(scan::kHome), {"\033[H", "\033OH", "\033[1~", "\033[7~"}},
    {"kHOM", Extended(scan::kHome), {"\033[1;2H"}},
    {"kHOM5", Extended(scan::kCtrlHome), {"\033[1;5H"}},
    {"kHOM3", Extended(scan::kAltHome), {"\033[1;3H"}},
    {"kend", Extended(scan::kEnd), {"\033[F", "\033OF", "\033[4~", "\033[8~"}},
    {"kEND", Extended(scan::kEnd), {"\033[1;2F"}},
    {"kEND5", Extended(scan::kCtrlEnd), {"\033[1;5F"}},
    {"kEND3", Extended(scan::kAltEnd), {"\033[1;3F"}},
    {"kpp", Extended(scan::kPgUp), {"\033[5~"}},
    {"kPRV", Extended(scan::kPgUp), {"\033[5;2~"}},
    {"kPRV5", Extended(scan::kCtrlPgUp), {"\033[5;5~"}},
    {"kPRV3", Extended(scan::kAltPgUp), {"\033[5;3~"}},
    {"knp", Extended(scan::kPgDn), {"\033[6~"}},
    {"kNXT", Extended(scan::kPgDn), {"\033[6;2~"}},
    {"kNXT5", Extended(scan::kCtrlPgDn), {"\033[6;5~"}},
    {"kNXT3", Extended(scan::kAltPgDn), {"\033[6;3~"}},
    {"kich1", Extended(scan::kIns), {"\033[2~"}},
    {"kIC", Extended(scan::kIns), {"\033[2;2~"}},
    {"kIC5", Extended(scan::kCtrlIns), {"\033[2;5~"}},
    {"kIC3", Extended(scan::kAltIns), {"\033[2;3~"}},
    {"kdch1", Extended(scan::kDel), {"\033[3~"}},
    {"kDC", Extended(scan::kDel), {"\033[3;2~"}},
    {"kDC5", Extended(scan::kCtrlDel), {"\033[3;5~"}},
    {"kDC3", Extended(scan::kAltDel), {"\033[3;3~"}},
    {"kcbt", Extended(scan::kShiftTab), {"\033[Z"}},
    {"kb2", Extended(scan::kCenter), {"\033[E"}},
    {"kbeg", Extended(scan::kCenter), {"\033OE"}},
    {"kbs", Character(8), {}},
    {"kent", Character(13), {"\033OM"}},
    {"ka1", Extended(scan::kHome), {}},
    {"ka3", Extended(scan::kPgUp), {}},
    {"kc1", Extended(scan::kEnd), {}},
    {"kc3", Extended(scan::kPgDn), {}},
};

}  // namespace

KeyText TextOf(PcKey key) {
  if (key.extended) return console::ExtendedKey(key.code);
  return KeyText(1, static_cast<char>(key.code));
}

std::span<const TerminalKey> TerminalKeys() { return kTerminalKeys; }

KeySequences KnownSequences(const std::function<std::string(std::string_view)>& described) {
  KeySequences sequences;
  for (const TerminalKey& key : kTerminalKeys) {
    std::string sequence = described(key.capability);
    if (!sequence.empty()) sequences.emplace(std::move(sequence), TextOf(key.pcKey));
  }
  for (const TerminalKey& key : kTerminalKeys)
    for (std::string_view fallback : key.sequences)
      if (!fallback.empty()) sequences.emplace(std::string(fallback), TextOf(key.pcKey));
  return sequences;
}

std::optional<KeyText> CharacterKey(char32_t character) {
  switch (character) {
    case U'\0': return TextOf(Extended(scan::kCtrlAt));
    case U'\r': return KeyText(1, '\r');
    case 127: return KeyText(1, '\b');
    default: break;
  }
  std::optional<std::uint8_t> byte = UnicodeToCp437(character);
  if (!byte) return std::nullopt;
  return KeyText(1, static_cast<char>(*byte));
}

std::optional<KeyText> AltKey(char32_t character) {
  if (character >= U'a' && character <= U'z')
    return TextOf(Extended(scan::kAltLetter[character - U'a']));
  if (character >= U'A' && character <= U'Z')
    return TextOf(Extended(scan::kAltLetter[character - U'A']));
  if (character >= U'0' && character <= U'9')
    return TextOf(Extended(scan::AltDigit(static_cast<int>(character - U'0'))));
  if (character == U'-') return TextOf(Extended(scan::kAltMinus));
  if (character == U'=') return TextOf(Extended(scan::kAltEquals));
  return std::nullopt;
}

}  // namespace sprintova::terminal
