/*
 * Turns what a terminal delivers into the key texts the console reads: one code page 437 byte for
 * a character, or 0 and a scan code for an extended key. Two routes lead there. Escape sequences
 * and terminfo names are paired with PC keys in a constant table, which TerminalKeys hands out and
 * TextOf converts. Single characters go through CharacterKey, or through AltKey when Alt is held,
 * and both answer nullopt for a character that has no key. Nothing here keeps state, so calls may
 * come in any order.
 */
#include "console/key_decode.hpp"

#include "console/cp437.hpp"

namespace sprintova::console {

namespace {

// The flag alone tells the two kinds apart, since their codes overlap: Extended(75) is cursor
// left, while Character(75) is the letter K.
constexpr PcKey Extended(std::uint8_t scanCode) { return {true, scanCode}; }
constexpr PcKey Character(std::uint8_t code) { return {false, code}; }

// Function keys: Shift, Ctrl and Alt with F1..F12 are kf13..kf24, kf25..kf36
// and kf49..kf60 in terminfo, and xterm adds ";2", ";5" or ";3" to the
// sequence. The PC scan codes of F11 and F12 lie apart from F1..F10.
constexpr TerminalKey kTerminalKeys[] = {
    {"kf1", Extended(59), {"\033OP", "\033[11~"}},
    {"kf2", Extended(60), {"\033OQ", "\033[12~"}},
    {"kf3", Extended(61), {"\033OR", "\033[13~"}},
    {"kf4", Extended(62), {"\033OS", "\033[14~"}},
    {"kf5", Extended(63), {"\033[15~"}},
    {"kf6", Extended(64), {"\033[17~"}},
    {"kf7", Extended(65), {"\033[18~"}},
    {"kf8", Extended(66), {"\033[19~"}},
    {"kf9", Extended(67), {"\033[20~"}},
    {"kf10", Extended(68), {"\033[21~"}},
    {"kf11", Extended(133), {"\033[23~"}},
    {"kf12", Extended(134), {"\033[24~"}},
    {"kf13", Extended(84), {"\033[1;2P"}},
    {"kf14", Extended(85), {"\033[1;2Q"}},
    {"kf15", Extended(86), {"\033[1;2R"}},
    {"kf16", Extended(87), {"\033[1;2S"}},
    {"kf17", Extended(88), {"\033[15;2~"}},
    {"kf18", Extended(89), {"\033[17;2~"}},
    {"kf19", Extended(90), {"\033[18;2~"}},
    {"kf20", Extended(91), {"\033[19;2~"}},
    {"kf21", Extended(92), {"\033[20;2~"}},
    {"kf22", Extended(93), {"\033[21;2~"}},
    {"kf23", Extended(135), {"\033[23;2~"}},
    {"kf24", Extended(136), {"\033[24;2~"}},
    {"kf25", Extended(94), {"\033[1;5P"}},
    {"kf26", Extended(95), {"\033[1;5Q"}},
    {"kf27", Extended(96), {"\033[1;5R"}},
    {"kf28", Extended(97), {"\033[1;5S"}},
    {"kf29", Extended(98), {"\033[15;5~"}},
    {"kf30", Extended(99), {"\033[17;5~"}},
    {"kf31", Extended(100), {"\033[18;5~"}},
    {"kf32", Extended(101), {"\033[19;5~"}},
    {"kf33", Extended(102), {"\033[20;5~"}},
    {"kf34", Extended(103), {"\033[21;5~"}},
    {"kf35", Extended(137), {"\033[23;5~"}},
    {"kf36", Extended(138), {"\033[24;5~"}},
    {"kf49", Extended(104), {"\033[1;3P"}},
    {"kf50", Extended(105), {"\033[1;3Q"}},
    {"kf51", Extended(106), {"\033[1;3R"}},
    {"kf52", Extended(107), {"\033[1;3S"}},
    {"kf53", Extended(108), {"\033[15;3~"}},
    {"kf54", Extended(109), {"\033[17;3~"}},
    {"kf55", Extended(110), {"\033[18;3~"}},
    {"kf56", Extended(111), {"\033[19;3~"}},
    {"kf57", Extended(112), {"\033[20;3~"}},
    {"kf58", Extended(113), {"\033[21;3~"}},
    {"kf59", Extended(139), {"\033[23;3~"}},
    {"kf60", Extended(140), {"\033[24;3~"}},
    {"kcuu1", Extended(72), {"\033[A", "\033OA"}},
    {"kri", Extended(72), {"\033[1;2A"}},
    {"kUP5", Extended(141), {"\033[1;5A"}},
    {"kUP3", Extended(152), {"\033[1;3A"}},
    {"kcud1", Extended(80), {"\033[B", "\033OB"}},
    {"kind", Extended(80), {"\033[1;2B"}},
    {"kDN5", Extended(145), {"\033[1;5B"}},
    {"kDN3", Extended(160), {"\033[1;3B"}},
    {"kcub1", Extended(75), {"\033[D", "\033OD"}},
    {"kLFT", Extended(75), {"\033[1;2D"}},
    {"kLFT5", Extended(115), {"\033[1;5D"}},
    {"kLFT3", Extended(155), {"\033[1;3D"}},
    {"kcuf1", Extended(77), {"\033[C", "\033OC"}},
    {"kRIT", Extended(77), {"\033[1;2C"}},
    {"kRIT5", Extended(116), {"\033[1;5C"}},
    {"kRIT3", Extended(157), {"\033[1;3C"}},
    {"khome", Extended(71), {"\033[H", "\033OH", "\033[1~", "\033[7~"}},
    {"kHOM", Extended(71), {"\033[1;2H"}},
    {"kHOM5", Extended(119), {"\033[1;5H"}},
    {"kHOM3", Extended(151), {"\033[1;3H"}},
    {"kend", Extended(79), {"\033[F", "\033OF", "\033[4~", "\033[8~"}},
    {"kEND", Extended(79), {"\033[1;2F"}},
    {"kEND5", Extended(117), {"\033[1;5F"}},
    {"kEND3", Extended(159), {"\033[1;3F"}},
    {"kpp", Extended(73), {"\033[5~"}},
    {"kPRV", Extended(73), {"\033[5;2~"}},
    {"kPRV5", Extended(132), {"\033[5;5~"}},
    {"kPRV3", Extended(153), {"\033[5;3~"}},
    {"knp", Extended(81), {"\033[6~"}},
    {"kNXT", Extended(81), {"\033[6;2~"}},
    {"kNXT5", Extended(118), {"\033[6;5~"}},
    {"kNXT3", Extended(161), {"\033[6;3~"}},
    {"kich1", Extended(82), {"\033[2~"}},
    {"kIC", Extended(82), {"\033[2;2~"}},
    {"kIC5", Extended(146), {"\033[2;5~"}},
    {"kIC3", Extended(162), {"\033[2;3~"}},
    {"kdch1", Extended(83), {"\033[3~"}},
    {"kDC", Extended(83), {"\033[3;2~"}},
    {"kDC5", Extended(147), {"\033[3;5~"}},
    {"kDC3", Extended(163), {"\033[3;3~"}},
    {"kcbt", Extended(15), {"\033[Z"}},
    {"kbs", Character(8), {}},
    {"kent", Character(13), {"\033OM"}},
    {"ka1", Extended(71), {}},
    {"ka3", Extended(73), {}},
    {"kc1", Extended(79), {}},
    {"kc3", Extended(81), {}},
};

// The scan codes of Alt with the letters A..Z and the digits 1..9, 0 lie in
// the order of the keyboard's rows.
constexpr std::uint8_t kAltLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

// An extended key becomes two bytes, so Extended(72), cursor up, gives 0 then 72. The braces pick
// the list of characters; with parentheses the 0 would be taken as a repeat count and the text
// would be empty.
KeyText TextOf(PcKey key) {
  if (key.extended) return KeyText{'\0', static_cast<char>(key.code)};
  // Here the parentheses matter the other way round: one copy of the byte, where braces would give
  // a text of two bytes starting with 1. Codes above 127 may turn negative as char, so a reader
  // has to cast back to an unsigned byte.
  return KeyText(1, static_cast<char>(key.code));
}

// The span views a constant table that lives as long as the program, so it may be kept. Two things
// hold for whoever walks it: an entry may list no sequence, as kbs and ka1 do, and several entries
// may share one key, as kcuu1 and kri both give scan code 72.
std::span<const TerminalKey> TerminalKeys() { return kTerminalKeys; }

// Settles the control characters that need special treatment first, then leaves the rest to the
// code page lookup. A plain character always yields exactly one byte.
std::optional<KeyText> CharacterKey(char32_t character) {
  switch (character) {
    // Ctrl+@ arrives as character 0 but is passed on as an extended key, the bytes 0 and 3,
    // because a 0 byte is what introduces a scan code.
    case U'\0': return TextOf(Extended(3));
    case U'\r': return KeyText(1, '\r');
    // Many terminals send 127 for the Backspace key; the line editor erases on byte 8 and would
    // take 127 as a byte to type.
    case 127: return KeyText(1, '\b');
    default: break;
  }
  // A character outside code page 437 is refused rather than replaced. One inside it may get a
  // high byte: é is 130, which stays distinct from Alt with minus, also 130, by being one byte
  // long instead of two.
  std::optional<std::uint8_t> byte = UnicodeToCp437(character);
  if (!byte) return std::nullopt;
  return KeyText(1, static_cast<char>(*byte));
}

// Letter case makes no difference, because the scan code belongs to the physical key: both q and Q
// have offset 16 in the table and give scan code 16. The range tests keep the index within 0..25.
std::optional<KeyText> AltKey(char32_t character) {
  if (character >= U'a' && character <= U'z') return TextOf(Extended(kAltLetters[character - U'a']));
  if (character >= U'A' && character <= U'Z') return TextOf(Extended(kAltLetters[character - U'A']));
  // The digits follow the key row, not their value: 1 gives 120, 5 gives 124 and 9 gives 128. The
  // 0 key stands to the right of 9, so it takes 129 and needs its own test, and minus and equals
  // continue the run.
  if (character >= U'1' && character <= U'9')
    return TextOf(Extended(static_cast<std::uint8_t>(120 + (character - U'1'))));
  if (character == U'0') return TextOf(Extended(129));
  if (character == U'-') return TextOf(Extended(130));
  if (character == U'=') return TextOf(Extended(131));
  return std::nullopt;
}

}  // namespace sprintova::console
