#pragma once
// UTF-8, read and written in one place for both programs: the keys a
// terminal sends, the glyphs the screen is drawn with, and the cells of a
// log that a picture prints.

#include <cstddef>
#include <string>
#include <string_view>

namespace sprintova::process {

enum class Utf8Reading {
  Character,  // a whole, well-formed character
  Malformed,  // no character: to be skipped
  Cut,        // the start of a character whose bytes run out
};

struct Utf8Character {
  Utf8Reading reading = Utf8Reading::Malformed;
  // Character: its bytes. Malformed: the bytes up to the first one that
  // cannot belong to it, so that what follows is read afresh. Cut: every
  // byte there is.
  std::size_t length = 0;
  char32_t codePoint = 0;  // for Character
};

// The UTF-8 character that `bytes` (not empty) begins with. Overlong forms,
// surrogates and code points above U+10FFFF are malformed, as are stray
// continuation bytes and the leads C0, C1 and F5 to FF.
Utf8Character DecodeUtf8(std::string_view bytes);

// True for a byte that continues a character and cannot begin one.
constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Appends the UTF-8 encoding of `codePoint` (which must be a scalar value).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace sprintova::process
