#include "slips/quote_text.hpp"

namespace sprintova::slips {

namespace {

constexpr std::size_t kLongestQuote = 40;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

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
