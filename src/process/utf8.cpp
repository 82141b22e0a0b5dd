/*
 * Converts between UTF-8 bytes and code points. The decoder judges the lead byte, gathers
 * continuation bytes, then rejects values out of range; its length tells the caller how far to
 * advance.
 */
#include "process/utf8.hpp"

#include <cstdint>

namespace sprintova::process {

Utf8Character DecodeUtf8(std::string_view bytes) {
  const auto byte = [bytes](std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {Utf8Reading::Character, 1, lead};
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0) {
    // A byte that cannot lead takes the continuation bytes after it along, so 80 80 41 gives
    // length 2.
    std::size_t stray = 1;
    while (stray < bytes.size() && IsUtf8Continuation(byte(stray))) ++stray;
    return {Utf8Reading::Malformed, stray};
  }
  // The mask leaves 5, 4 or 3 lead bits for lengths 2, 3 and 4. E2 82 AC builds 0x2, 0x82, then
  // 0x20AC.
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // The end is tested before the byte is read: E2 82 alone is Cut with length 2.
    if (i == bytes.size()) return {Utf8Reading::Cut, i};
    if (!IsUtf8Continuation(byte(i))) return {Utf8Reading::Malformed, i};
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  // Length 2 needs no test here, as leads C0 and C1 were refused above.
  const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (overlong || surrogate || codePoint > 0x10FFFF) return {Utf8Reading::Malformed, length};
  return {Utf8Reading::Character, length, codePoint};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    // U+00E9 becomes C3 A9.
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace sprintova::process
