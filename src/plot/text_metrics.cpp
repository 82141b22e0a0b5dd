#include "plot/text_metrics.hpp"

#include <array>

#include "process/utf8.hpp"

namespace sprintova::plot {

namespace {

// Advances in thousandths of an em, sixteen a line: of the characters from
// ' ' to '~' (the lines begin at ' ', '0', '@', 'P', '`' and 'p'), and of
// Latin-1 and Latin Extended-A, from U+00A0 to U+017F, which a European
// track's or driver's name may hold.
// clang-format off
constexpr std::array<short, 95> kBookAdvance = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,
    636, 636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,
    1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,
    603, 787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,
    500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};
constexpr std::array<short, 95> kBoldAdvance = {
    348, 456, 521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415, 380, 365,
    696, 696, 696, 696, 696, 696, 696, 696, 696, 696, 400, 400, 838, 838, 838, 580,
    1000, 774, 762, 734, 830, 683, 683, 821, 837, 372, 372, 775, 637, 995, 837, 850,
    733, 850, 770, 720, 682, 812, 774, 1103, 771, 724, 725, 457, 365, 457, 838, 500,
    500, 675, 716, 593, 716, 678, 435, 716, 712, 343, 343, 665, 343, 1042, 712, 687,
    716, 716, 493, 595, 478, 712, 652, 924, 645, 652, 582, 712, 365, 712, 838};
constexpr std::array<short, 224> kBookLatin = {
    318, 401, 636, 636, 636, 636, 337, 500, 500, 1000, 471, 612, 838, 361, 1000, 500,
    500, 838, 401, 401, 500, 636, 636, 318, 500, 401, 471, 612, 969, 969, 969, 531,
    684, 684, 684, 684, 684, 684, 974, 698, 632, 632, 632, 632, 295, 295, 295, 295,
    775, 748, 787, 787, 787, 787, 787, 838, 787, 732, 732, 732, 732, 611, 605, 630,
    613, 613, 613, 613, 613, 613, 982, 550, 615, 615, 615, 615, 278, 278, 278, 278,
    612, 634, 612, 612, 612, 612, 612, 838, 612, 634, 634, 634, 634, 592, 635, 592,
    684, 613, 684, 613, 684, 613, 698, 550, 698, 550, 698, 550, 698, 550, 770, 635,
    775, 635, 632, 615, 632, 615, 632, 615, 632, 615, 632, 615, 775, 635, 775, 635,
    775, 635, 775, 635, 752, 634, 916, 695, 295, 278, 295, 278, 295, 278, 295, 278,
    295, 278, 590, 556, 295, 278, 656, 579, 579, 557, 278, 557, 278, 557, 375, 557,
    342, 562, 284, 748, 634, 748, 634, 748, 634, 813, 748, 634, 787, 612, 787, 612,
    787, 612, 1070, 1023, 695, 411, 695, 411, 695, 411, 635, 521, 635, 521, 635, 521,
    635, 521, 611, 392, 611, 392, 611, 392, 732, 634, 732, 634, 732, 634, 732, 634,
    732, 634, 732, 634, 989, 818, 611, 592, 611, 685, 525, 685, 525, 685, 525, 352};
constexpr std::array<short, 224> kBoldLatin = {
    348, 456, 696, 696, 636, 696, 365, 500, 500, 1000, 564, 646, 838, 415, 1000, 500,
    500, 838, 438, 438, 500, 736, 636, 380, 500, 438, 564, 646, 1035, 1035, 1035, 580,
    774, 774, 774, 774, 774, 774, 1085, 734, 683, 683, 683, 683, 372, 372, 372, 372,
    838, 837, 850, 850, 850, 850, 850, 838, 850, 812, 812, 812, 812, 724, 738, 719,
    675, 675, 675, 675, 675, 675, 1048, 593, 678, 678, 678, 678, 343, 343, 343, 343,
    687, 712, 687, 687, 687, 687, 687, 838, 687, 712, 712, 712, 712, 652, 716, 652,
    774, 675, 774, 675, 774, 675, 734, 593, 734, 593, 734, 593, 734, 593, 830, 716,
    838, 716, 683, 678, 683, 678, 683, 678, 683, 678, 683, 678, 821, 716, 821, 716,
    821, 716, 821, 716, 837, 712, 974, 790, 372, 343, 372, 343, 372, 343, 372, 343,
    372, 343, 744, 686, 372, 343, 775, 665, 665, 637, 343, 637, 343, 637, 480, 637,
    557, 642, 371, 837, 712, 837, 712, 837, 712, 983, 837, 712, 850, 687, 850, 687,
    850, 687, 1167, 1094, 770, 493, 770, 493, 770, 493, 720, 595, 720, 595, 720, 595,
    720, 595, 682, 478, 682, 478, 682, 478, 812, 712, 812, 712, 812, 712, 812, 712,
    812, 712, 812, 712, 1103, 924, 724, 652, 724, 725, 582, 725, 582, 725, 582, 435};
// clang-format on

// The other characters that the pictures write themselves.
struct KnownAdvance {
  char32_t codePoint;
  short book, bold;
};
constexpr KnownAdvance kKnownAdvances[] = {
    {U'\u2026', 1000, 1000},  // the ellipsis of a name cut short
    {U'\u2212', 838, 838},    // the minus sign of an error
};
// Any other character is reckoned a little wider than an em, as wide as
// all but a few of the font's.
constexpr short kWideAdvance = 1120;

constexpr double kAscent = 0.93;   // of an em
constexpr double kDescent = 0.24;  // of an em

}  // namespace

int TableAdvance(char32_t codePoint, bool bold) {
  if (codePoint >= U' ' && codePoint <= U'~')
    return (bold ? kBoldAdvance : kBookAdvance)[codePoint - U' '];
  if (codePoint >= U'\u00A0' && codePoint <= U'\u017F')
    return (bold ? kBoldLatin : kBookLatin)[codePoint - U'\u00A0'];
  for (const KnownAdvance& known : kKnownAdvances)
    if (known.codePoint == codePoint) return bold ? known.bold : known.book;
  return kWideAdvance;
}

namespace {

// The first character of `text` (not empty) and its length in bytes; a
// byte that begins no character counts as one, as wide as the widest.
std::pair<char32_t, std::size_t> FirstCharacter(std::string_view text) {
  const process::Utf8Character character = process::DecodeUtf8(text);
  if (character.reading != process::Utf8Reading::Character) return {U'\uFFFD', 1};
  return {character.codePoint, character.length};
}

}  // namespace

double TextWidth(std::string_view text, TextStyle style, Advances advances) {
  long thousandths = 0;
  while (!text.empty()) {
    const auto [codePoint, length] = FirstCharacter(text);
    thousandths += advances(codePoint, style.bold);
    text.remove_prefix(length);
  }
  return static_cast<double>(thousandths) * style.size / 1000;
}

double TextAscent(TextStyle style) { return kAscent * style.size; }

double TextHeight(TextStyle style) { return (kAscent + kDescent) * style.size; }

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (; !text.empty(); ++count) text.remove_prefix(FirstCharacter(text).second);
  return count;
}

std::string Shortened(std::string_view text, std::size_t characters) {
  std::size_t kept = 0;
  for (std::size_t n = 0; n < characters && kept < text.size(); ++n)
    kept += FirstCharacter(text.substr(kept)).second;
  if (kept == text.size()) return std::string(text);
  // No blank is left before the ellipsis: "Drag Racing" cut is "Drag…".
  while (kept > 0 && text[kept - 1] == ' ') --kept;
  return std::string(text.substr(0, kept)) + "\u2026";
}

std::string CutToWidth(std::string_view text, double width, TextStyle style, Advances advances) {
  if (TextWidth(text, style, advances) <= width) return std::string(text);
  const std::string_view ellipsis = "\u2026";
  double used = TextWidth(ellipsis, style, advances);
  std::size_t kept = 0;
  while (kept < text.size()) {
    const auto [codePoint, length] = FirstCharacter(text.substr(kept));
    const double advance = advances(codePoint, style.bold) * style.size / 1000;
    if (used + advance > width) break;
    used += advance;
    kept += length;
  }
  return std::string(text.substr(0, kept)) + std::string(ellipsis);
}

}  // namespace sprintova::plot
