/*
 * Makes text fit to show by replacing control characters, direction controls and malformed bytes
 * with escapes. Both public functions walk the text through ForEachCharacter, which decodes it
 * piece by piece and hands over either a whole character or single stray bytes. They share
 * IsShownAsEscape, so the test and the rewriting agree.
 */
#include "process/visible_text.hpp"

#include "process/utf8.hpp"

namespace sprintova::process {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool IsShownAsEscape(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

void AppendByteEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xF];
}

void AppendEscape(std::string& out, char32_t c) {
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (c <= 0x7F) return AppendByteEscape(out, static_cast<unsigned char>(c));
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
}

// Calls `character` for each well-formed character with its bytes and code
// point, and `stray` for each byte that belongs to none.
template <typename Character, typename Stray>
void ForEachCharacter(std::string_view text, Character character, Stray stray) {
  while (!text.empty()) {
    const Utf8Character read = DecodeUtf8(text);
    if (read.reading == Utf8Reading::Character) {
      character(text.substr(0, read.length), read.codePoint);
      text.remove_prefix(read.length);
      continue;
    }
    // At least one byte must go in each round, or the loop would not end. A character cut short at
    // the end has its bytes passed on as strays.
    const std::size_t length = read.length == 0 ? 1 : read.length;
    for (char byte : text.substr(0, length)) stray(static_cast<unsigned char>(byte));
    text.remove_prefix(length);
  }
}

}  // namespace

std::string VisibleText(std::string_view text) {
  // Text that needs no escape is copied whole; other text is decoded a second time below.
  if (!NeedsEscapes(text)) return std::string(text);
  std::string shown;
  ForEachCharacter(
      text,
      [&](std::string_view bytes, char32_t c) {
        if (IsShownAsEscape(c))
          AppendEscape(shown, c);
        else
          shown += bytes;
      },
      [&](unsigned char byte) { AppendByteEscape(shown, byte); });
  return shown;
}

bool NeedsEscapes(std::string_view text) {
  bool needs = false;
  ForEachCharacter(
      text, [&](std::string_view, char32_t c) { needs = needs || IsShownAsEscape(c); },
      [&](unsigned char) { needs = true; });
  return needs;
}

}  // namespace sprintova::process
