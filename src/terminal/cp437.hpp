#pragma once
// The glyphs of the PC's code page 437: every byte of a cell, control bytes
// and 128..255 included, has a picture of its own, which a Unicode terminal
// shows through the code point of that picture.

#include <cstdint>
#include <optional>

namespace sprintova::terminal {

// The code point whose glyph the PC shows for `byte`. Byte 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte whose glyph is `codePoint`: ASCII stands for itself, anything
// else is found among the pictures of the control bytes and of 127..255.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

}  // namespace sprintova::terminal
