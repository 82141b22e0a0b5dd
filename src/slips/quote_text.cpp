#include "slips/quote_text.hpp"

namespace sprintova::slips {

namespace {

constexpr std::size_t kLongestQuote = 40;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the UTF-8 character that starts `text`, or 0 when it is no
// whole, well-formed character.
std::size_t CharacterLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  // No overlong forms, no surrogates, nothing beyond U+10FFFF.
  if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
      (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
    return 0;
  return length;
}

}  // namespace

std::string TextForPicture(std::string_view cell, std::size_t most) {
  std::string text;
  for (std::size_t characters = 0; !cell.empty(); ++characters) {
    if (characters == most) return text + "\u2026";
    const std::size_t length = CharacterLength(cell);
    text += length == 0 ? std::string_view("\uFFFD") : cell.substr(0, length);
    cell.remove_prefix(length == 0 ? 1 : length);
    if (length == 1 && static_cast<unsigned char>(text.back()) < 0x20) text.back() = ' ';
  }
  return text;
}

std::string QuoteForMessage(std::string_view text) {
  std::size_t kept = text.size();
  if (kept > kLongestQuote) {
    kept = kLongestQuote;
    while (kept > 0 && IsContinuationByte(text[kept])) --kept;
  }
  std::string quoted = "\"";
  for (char c : text.substr(0, kept)) {
    const auto byte = static_cast<unsigned char>(c);
    quoted += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  quoted += '"';
  if (kept < text.size()) quoted += "...";
  return quoted;
}

}  // namespace sprintova::slips
