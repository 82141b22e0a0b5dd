#pragma once
// Alt with a key, as the PC's keyboard has it. Terminals send Alt as Esc
// before the key's own bytes ("ESC x" is Alt+X, "ESC ESC [ A" Alt+Up); the
// decoder reads the key and asks here for its Alt form. Alt in a control
// sequence's modifiers takes the same forms (pc_key_forms.hpp).

#include <optional>

#include "console/keys.hpp"

namespace sprintova::terminal {

// The PC key for Alt held with the key that types `character`, as
// terminals send it (Esc, then the character). Alt with a letter, a digit
// or a punctuation key of the US layout that the PC's codes were made for
// (shifted or not: Shift changes nothing once Alt is held), and with Enter,
// Backspace (8 or 127), Tab or Esc, is an extended key of its own. Nothing
// for any other character: the space, Ctrl with a letter, anything beyond
// ASCII.
std::optional<console::KeyText> AltFormOf(char32_t character);

// The same for a key already decoded (Esc before a whole key): Alt with a
// cursor, editing or function key is an extended key of its own, and so is
// Alt with a character key as above.
std::optional<console::KeyText> AltFormOf(const console::KeyText& key);

}  // namespace sprintova::terminal
