/*
 * Turns the key strings of a terminal's description into a lookup from input bytes to PC key
 * texts. A constant table pairs each capability name with a PcKey built by three small helpers.
 * KnownSequences walks the table, asks the caller for each name's string and stores the text from
 * TextOf under that string. The order of the table is part of the behaviour, since the first name
 * to claim a string keeps it. Nothing here changes at run time, and each call builds a fresh map
 * that the caller owns.
 */
#include "terminal/terminfo_keys.hpp"

namespace sprintova::terminal {

using console::KeyText;
namespace scan = console::scan;
using scan::FunctionKey;
using scan::Modifier;

namespace {

// The braces fill PcKey in declaration order, `extended` first and `code` second, so this helper
// and the next depend on that order.
constexpr PcKey Extended(std::uint8_t scanCode) { return {true, scanCode}; }
// Used for keys that reach the program as one plain byte: kent becomes the byte 13 and kpADD the
// byte of '+', with no leading 0.
constexpr PcKey Character(std::uint8_t code) { return {false, code}; }
// Takes a single modifier, so the table has to choose one for names that mean two: kf37 is F1 with
// Ctrl and Shift but is stored as Ctrl, the same PcKey as kf25, and kf61 is stored as Alt, the
// same as kf49.
constexpr PcKey Function(int number, Modifier modifier = Modifier::None) {
  // The table is constexpr, so FunctionKey must stay usable in constant expressions. It also hides
  // the gap between F10 and F11, which adding to a base code here would get wrong.
  return Extended(FunctionKey(number, modifier));
}

// Function keys: Shift, Ctrl and Alt with F1..F12 are kf13..kf24, kf25..kf36
// and kf49..kf60 in terminfo; Ctrl+Shift kf37..kf48, and Alt+Shift kf61..
// (the names end at kf63). The PC scan codes of F11 and F12 lie apart from
// F1..F10.
constexpr TerminalKey kTerminalKeys[] = {
    {"kf1", Function(1)},
    {"kf2", Function(2)},
    {"kf3", Function(3)},
    {"kf4", Function(4)},
    {"kf5", Function(5)},
    {"kf6", Function(6)},
    {"kf7", Function(7)},
    {"kf8", Function(8)},
    {"kf9", Function(9)},
    {"kf10", Function(10)},
    {"kf11", Function(11)},
    {"kf12", Function(12)},
    {"kf13", Function(1, Modifier::Shift)},
    {"kf14", Function(2, Modifier::Shift)},
    {"kf15", Function(3, Modifier::Shift)},
    {"kf16", Function(4, Modifier::Shift)},
    {"kf17", Function(5, Modifier::Shift)},
    {"kf18", Function(6, Modifier::Shift)},
    {"kf19", Function(7, Modifier::Shift)},
    {"kf20", Function(8, Modifier::Shift)},
    {"kf21", Function(9, Modifier::Shift)},
    {"kf22", Function(10, Modifier::Shift)},
    {"kf23", Function(11, Modifier::Shift)},
    {"kf24", Function(12, Modifier::Shift)},
    {"kf25", Function(1, Modifier::Ctrl)},
    {"kf26", Function(2, Modifier::Ctrl)},
    {"kf27", Function(3, Modifier::Ctrl)},
    {"kf28", Function(4, Modifier::Ctrl)},
    {"kf29", Function(5, Modifier::Ctrl)},
    {"kf30", Function(6, Modifier::Ctrl)},
    {"kf31", Function(7, Modifier::Ctrl)},
    {"kf32", Function(8, Modifier::Ctrl)},
    {"kf33", Function(9, Modifier::Ctrl)},
    {"kf34", Function(10, Modifier::Ctrl)},
    {"kf35", Function(11, Modifier::Ctrl)},
    {"kf36", Function(12, Modifier::Ctrl)},
    {"kf37", Function(1, Modifier::Ctrl)},
    {"kf38", Function(2, Modifier::Ctrl)},
    {"kf39", Function(3, Modifier::Ctrl)},
    {"kf40", Function(4, Modifier::Ctrl)},
    {"kf41", Function(5, Modifier::Ctrl)},
    {"kf42", Function(6, Modifier::Ctrl)},
    {"kf43", Function(7, Modifier::Ctrl)},
    {"kf44", Function(8, Modifier::Ctrl)},
    {"kf45", Function(9, Modifier::Ctrl)},
    {"kf46", Function(10, Modifier::Ctrl)},
    {"kf47", Function(11, Modifier::Ctrl)},
    {"kf48", Function(12, Modifier::Ctrl)},
    {"kf49", Function(1, Modifier::Alt)},
    {"kf50", Function(2, Modifier::Alt)},
    {"kf51", Function(3, Modifier::Alt)},
    {"kf52", Function(4, Modifier::Alt)},
    {"kf53", Function(5, Modifier::Alt)},
    {"kf54", Function(6, Modifier::Alt)},
    {"kf55", Function(7, Modifier::Alt)},
    {"kf56", Function(8, Modifier::Alt)},
    {"kf57", Function(9, Modifier::Alt)},
    {"kf58", Function(10, Modifier::Alt)},
    {"kf59", Function(11, Modifier::Alt)},
    {"kf60", Function(12, Modifier::Alt)},
    {"kf61", Function(1, Modifier::Alt)},
    {"kf62", Function(2, Modifier::Alt)},
    {"kf63", Function(3, Modifier::Alt)},
    // The cursor and editing keys: alone, with Shift (its own name, or the
    // suffix 2), then the suffixes 3 Alt, 4 Alt+Shift, 5 Ctrl, 6 Ctrl+Shift
    // and 7 Ctrl+Alt. kri and kind are Shift+Up and Shift+Down.
    {"kcuu1", Extended(scan::kUp)},
    {"kUP", Extended(scan::kUp)},
    {"kri", Extended(scan::kUp)},
    {"kUP3", Extended(scan::kAltUp)},
    {"kUP4", Extended(scan::kAltUp)},
    {"kUP5", Extended(scan::kCtrlUp)},
    {"kUP6", Extended(scan::kCtrlUp)},
    {"kUP7", Extended(scan::kAltUp)},
    {"kcud1", Extended(scan::kDown)},
    {"kDN", Extended(scan::kDown)},
    {"kind", Extended(scan::kDown)},
    {"kDN3", Extended(scan::kAltDown)},
    {"kDN4", Extended(scan::kAltDown)},
    {"kDN5", Extended(scan::kCtrlDown)},
    {"kDN6", Extended(scan::kCtrlDown)},
    {"kDN7", Extended(scan::kAltDown)},
    {"kcub1", Extended(scan::kLeft)},
    {"kLFT", Extended(scan::kLeft)},
    {"kLFT3", Extended(scan::kAltLeft)},
    {"kLFT4", Extended(scan::kAltLeft)},
    {"kLFT5", Extended(scan::kCtrlLeft)},
    {"kLFT6", Extended(scan::kCtrlLeft)},
    {"kLFT7", Extended(scan::kAltLeft)},
    {"kcuf1", Extended(scan::kRight)},
    {"kRIT", Extended(scan::kRight)},
    {"kRIT3", Extended(scan::kAltRight)},
    {"kRIT4", Extended(scan::kAltRight)},
    {"kRIT5", Extended(scan::kCtrlRight)},
    {"kRIT6", Extended(scan::kCtrlRight)},
    {"kRIT7", Extended(scan::kAltRight)},
    {"khome", Extended(scan::kHome)},
    {"kHOM", Extended(scan::kHome)},
    {"kHOM3", Extended(scan::kAltHome)},
    {"kHOM4", Extended(scan::kAltHome)},
    {"kHOM5", Extended(scan::kCtrlHome)},
    {"kHOM6", Extended(scan::kCtrlHome)},
    {"kHOM7", Extended(scan::kAltHome)},
    {"kend", Extended(scan::kEnd)},
    {"kEND", Extended(scan::kEnd)},
    {"kEND3", Extended(scan::kAltEnd)},
    {"kEND4", Extended(scan::kAltEnd)},
    {"kEND5", Extended(scan::kCtrlEnd)},
    {"kEND6", Extended(scan::kCtrlEnd)},
    {"kEND7", Extended(scan::kAltEnd)},
    {"kpp", Extended(scan::kPgUp)},
    {"kPRV", Extended(scan::kPgUp)},
    {"kPRV3", Extended(scan::kAltPgUp)},
    {"kPRV4", Extended(scan::kAltPgUp)},
    {"kPRV5", Extended(scan::kCtrlPgUp)},
    {"kPRV6", Extended(scan::kCtrlPgUp)},
    {"kPRV7", Extended(scan::kAltPgUp)},
    {"knp", Extended(scan::kPgDn)},
    {"kNXT", Extended(scan::kPgDn)},
    {"kNXT3", Extended(scan::kAltPgDn)},
    {"kNXT4", Extended(scan::kAltPgDn)},
    {"kNXT5", Extended(scan::kCtrlPgDn)},
    {"kNXT6", Extended(scan::kCtrlPgDn)},
    {"kNXT7", Extended(scan::kAltPgDn)},
    {"kich1", Extended(scan::kIns)},
    {"kIC", Extended(scan::kIns)},
    {"kIC3", Extended(scan::kAltIns)},
    {"kIC4", Extended(scan::kAltIns)},
    {"kIC5", Extended(scan::kCtrlIns)},
    {"kIC6", Extended(scan::kCtrlIns)},
    {"kIC7", Extended(scan::kAltIns)},
    {"kdch1", Extended(scan::kDel)},
    {"kDC", Extended(scan::kDel)},
    {"kDC3", Extended(scan::kAltDel)},
    {"kDC4", Extended(scan::kAltDel)},
    {"kDC5", Extended(scan::kCtrlDel)},
    {"kDC6", Extended(scan::kCtrlDel)},
    {"kDC7", Extended(scan::kAltDel)},
    {"kcbt", Extended(scan::kShiftTab)},
    {"kbs", Character(8)},
    // The keypad, as the PC's with NumLock off: its corners, edges and
    // centre, 0 and the point, and the operators as the characters they type.
    {"ka1", Extended(scan::kHome)},
    {"ka2", Extended(scan::kUp)},
    {"ka3", Extended(scan::kPgUp)},
    {"kb1", Extended(scan::kLeft)},
    {"kb2", Extended(scan::kCenter)},
    {"kb3", Extended(scan::kRight)},
    {"kc1", Extended(scan::kEnd)},
    {"kc2", Extended(scan::kDown)},
    {"kc3", Extended(scan::kPgDn)},
    {"kbeg", Extended(scan::kCenter)},
    {"kp5", Extended(scan::kCenter)},
    {"kpZRO", Extended(scan::kIns)},
    {"kpDOT", Extended(scan::kDel)},
    {"kent", Character(13)},
    {"kpADD", Character('+')},
    {"kpSUB", Character('-')},
    {"kpMUL", Character('*')},
    {"kpDIV", Character('/')},
    {"kpCMA", Character(',')},
};

}  // namespace

// Gives the form in which the rest of the program receives keys, so a translated sequence cannot
// be told from a key that arrived as that text directly.
KeyText TextOf(PcKey key) {
  // The flag decides, not the code: 13 as a character is Enter, while 13 as a scan code would be a
  // different key.
  if (key.extended) return console::ExtendedKey(key.code);
  // The count constructor gives exactly one byte, even for code 0, which would be a text of length
  // one and not an empty one. The cast keeps the bits of codes above 127.
  return KeyText(1, static_cast<char>(key.code));
}

// The span views an array with static storage, so it stays valid for the whole run and callers
// need not copy it.
std::span<const TerminalKey> TerminalKeys() { return kTerminalKeys; }

// Calls `described` once per table row, in table order. It must hold a callable, since an empty
// std::function throws when called. The names it gets are views of string literals, so a zero byte
// follows each one.
KeySequences KnownSequences(const std::function<std::string(std::string_view)>& described) {
  KeySequences sequences;
  for (const TerminalKey& key : kTerminalKeys) {
    // Kept non-const so that the string can be moved into the map below.
    std::string sequence = described(key.capability);
    // Control bytes, DEL and bytes from 0x80 up do not count as typing themselves, whether char is
    // signed or not. So a kbs described as "\x7F" is kept and gives the byte 8, while a kpADD
    // described as "+" is dropped.
    const bool typesItself = sequence.size() == 1 && sequence[0] > ' ' && sequence[0] < '\x7F';
    // An empty key would be a prefix of any input, so undescribed names must not get in. emplace
    // never overwrites: if kdch1 and kbs are both described as "\x7F", the entry stays Del,
    // because kdch1 comes first in the table.
    if (!sequence.empty() && !typesItself)
      sequences.emplace(std::move(sequence), TextOf(key.pcKey));
  }
  return sequences;
}

}  // namespace sprintova::terminal
