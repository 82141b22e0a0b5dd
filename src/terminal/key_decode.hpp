#pragma once
// Turning what a terminal delivers into the key texts of the PC keyboard:
// one byte, or 0 followed by the key's scan code. The terminal library is
// kept out of here: keys the terminal reports by name are listed by their
// terminfo capability names, which the terminal backend resolves.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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
// Ctrl and Alt, the cursor and editing keys alone and with those, Shift+Tab
// and the keypad's corners and centre. Shift on a cursor key reads as the
// key alone, as on the PC.
std::span<const TerminalKey> TerminalKeys();

// Byte sequences and the PC keys they stand for.
using KeySequences = std::map<std::string, console::KeyText, std::less<>>;

// The sequences that the terminal's description gives for the keys in
// TerminalKeys() (`described` returns the string of a capability, empty
// when the description has none). They come before xterm's scheme, which
// sequence_keys.hpp reads for every key the description does not name (a
// plain vt100 inside a modern emulator).
KeySequences KnownSequences(const std::function<std::string(std::string_view)>& described);

// The key for a character the terminal delivered as text: ASCII as it is,
// Enter as 13, the Unix erase character (127) as Backspace, Ctrl+@ as the
// extended key 3, and other characters as their code-page byte where the
// code page has one.
std::optional<console::KeyText> CharacterKey(char32_t character);

// Esc followed at once by `character` is how terminals send Alt with a
// key: the PC's extended key for Alt with a letter, a digit, minus or
// equals, or nothing for any other character (key_bytes.cpp knows the
// Alt forms of the rest).
std::optional<console::KeyText> AltKey(char32_t character);

}  // namespace sprintova::terminal
