#include "slips/quote_text.hpp"

#include <locale.h>
#include <wchar.h>

#include <algorithm>

#include "process/utf8.hpp"
#include "process/visible_text.hpp"

namespace sprintova::slips {

namespace {

constexpr std::size_t kLongestQuote = 40;

// The length of the UTF-8 character that starts `text`, or 0 when it is no
// whole, well-formed character.
std::size_t CharacterLength(std::string_view text) {
  const process::Utf8Character character = process::DecodeUtf8(text);
  return character.reading == process::Utf8Reading::Character ? character.length : 0;
}

// The columns that a terminal gives `c`: 2 for a wide one (CJK, most
// emoji), 0 for one that combines with the one before, by the C library's
// tables for UTF-8 whatever the process's locale; 1 for what they do not
// know, a control character included.
std::size_t ColumnsOf(char32_t c) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (c < 0x80 || utf8 == locale_t{}) return 1;
  const locale_t before = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(c));
  uselocale(before);
  return width < 0 ? 1 : static_cast<std::size_t>(width);
}

}  // namespace

std::string TextForPicture(std::string_view cell, std::size_t most) {
  std::string text;
  for (std::size_t characters = 0; !cell.empty(); ++characters) {
    // Tested only while input remains, so a cell of exactly `most` characters gets no ellipsis.
    if (characters == most) return text + "\u2026";
    const std::size_t length = CharacterLength(cell);
    text += length == 0 ? std::string_view("\uFFFD") : cell.substr(0, length);
    cell.remove_prefix(length == 0 ? 1 : length);
    if (length == 1 && static_cast<unsigned char>(text.back()) < 0x20) text.back() = ' ';
  }
  return text;
}

std::string CutToColumns(std::string_view text, std::size_t columns) {
  constexpr std::string_view kCut = "...";
  // The columns used by what is kept, and where the text is cut to leave
  // room for the "...".
  std::size_t used = 0, kept = 0, keptBeforeCut = 0;
  while (kept < text.size()) {
    const process::Utf8Character character = process::DecodeUtf8(text.substr(kept));
    const bool whole = character.reading == process::Utf8Reading::Character;
    const std::size_t width = whole ? ColumnsOf(character.codePoint) : 1;
    if (used + width > columns) break;
    used += width;
    kept += whole ? character.length : 1;
    if (used + kCut.size() <= columns) keptBeforeCut = kept;
  }
  if (kept == text.size()) return std::string(text);
  if (columns < kCut.size()) return std::string(kCut.substr(0, columns));
  return std::string(text.substr(0, keptBeforeCut)) + std::string(kCut);
}

std::size_t ColumnsOf(std::string_view text) {
  std::size_t columns = 0;
  while (!text.empty()) {
    const process::Utf8Character character = process::DecodeUtf8(text);
    const bool whole = character.reading == process::Utf8Reading::Character;
    columns += whole ? ColumnsOf(character.codePoint) : 1;
    text.remove_prefix(whole ? character.length : 1);
  }
  return columns;
}

std::string CellForLine(std::string_view cell, std::size_t columns) {
  // No more of a long cell than could show: a character is at most 4 bytes.
  return CutToColumns(process::VisibleText(cell.substr(0, std::min(cell.size(), 4 * columns + 4))),
                      columns);
}

std::string QuoteForMessage(std::string_view text) {
  std::size_t kept = text.size();
  if (kept > kLongestQuote) {
    kept = kLongestQuote;
    while (kept > 0 && process::IsUtf8Continuation(static_cast<unsigned char>(text[kept]))) --kept;
  }
  std::string quoted = "\"" + process::VisibleText(text.substr(0, kept)) + "\"";
  if (kept < text.size()) quoted += "...";
  return quoted;
}

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Listed(const std::vector<std::string>& items, std::string_view lastJoin) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) list += i + 1 == items.size() ? lastJoin : ", ";
    list += items[i];
  }
  return list;
}

}  // namespace sprintova::slips
