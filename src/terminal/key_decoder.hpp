#pragma once
// The bytes a terminal sends for the keys typed, cut into whole keys. A key
// is one character (in UTF-8, or one byte of an 8-bit character set), or a
// control sequence read whole: CSI (ESC [) and SS3 (ESC O) with every
// parameter up to the final byte, the sequences the terminal's description
// names, and Esc before a key, which is how terminals send Alt with it.
//
// Whether a lone Esc is the Esc key or the start of a sequence still on its
// way is a question of time, which the caller answers: `complete` says that
// nothing more has come within the escape delay, so the bytes stand as they
// are. Until then a sequence that has not ended is Unfinished.

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/keys.hpp"
#include "terminal/terminfo_keys.hpp"

namespace sprintova::terminal {

enum class KeyReading {
  Key,         // `key` is the PC key for the first `length` bytes
  NotAKey,     // the first `length` bytes are a key the PC has no code for,
               // or no key at all: to be dropped with the bell
  Unfinished,  // a key has begun and its end has not come yet
};

struct DecodedKey {
  KeyReading reading = KeyReading::Unfinished;
  std::size_t length = 0;
  console::KeyText key;
};

// The first key of `bytes`. With `complete` the result is never Unfinished.
// `utf8` says how characters outside ASCII arrive; without it each byte
// is one character of ISO 8859-1, whose code points are its bytes.
DecodedKey DecodeKey(std::string_view bytes, const KeySequences& named, bool utf8, bool complete);

// The key for a character the terminal delivered as text: ASCII as it is,
// Enter as 13, the Unix erase character (127) as Backspace, Ctrl+@ as the
// extended key 3, and other characters as their code-page byte where the
// code page has one.
std::optional<console::KeyText> CharacterKey(char32_t character);

}  // namespace sprintova::terminal
