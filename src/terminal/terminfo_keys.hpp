#pragma once
// The keys a terminal's description names, by their terminfo capability
// names, and the PC keys they stand for: one byte, or 0 followed by the
// key's scan code. The terminal library is kept out of here; the terminal
// backend resolves the names into the description's byte sequences.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "console/keys.hpp"

namespace sprintova::terminal {

// A PC key: a character code, or an extended key with its scan code.
struct PcKey {
  bool extended = false;
  std::uint8_t code = 0;
  friend bool operator==(const PcKey&, const PcKey&) = default;
};
console::KeyText TextOf(PcKey key);

struct TerminalKey {
  std::string_view capability;  // terminfo name, such as "kcuu1" or "kLFT5"
  PcKey pcKey;
};

// Every named key the program knows: function keys alone and with Shift,
// Ctrl and Alt (and two of them at once), the cursor and editing keys alone
// and with those, Shift+Tab, and the keypad. With several modifiers the
// strongest decides, Alt, then Ctrl, then Shift, and Shift on a cursor key
// reads as the key alone, as on the PC.
std::span<const TerminalKey> TerminalKeys();

// Byte sequences and the PC keys they stand for.
using KeySequences = std::map<std::string, console::KeyText, std::less<>>;

// The sequences that the terminal's description gives for the keys in
// TerminalKeys() (`described` returns the string of a capability, empty
// when the description has none). They come before xterm's scheme, which
// sequence_keys.hpp reads for every key the description does not name (a
// plain vt100 inside a modern emulator). A key named by one printable
// character is left out: that character types itself.
KeySequences KnownSequences(const std::function<std::string(std::string_view)>& described);

}  // namespace sprintova::terminal
