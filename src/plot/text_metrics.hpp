#pragma once
// How much room a text takes on the page, as the painter that draws it
// measures: each character's advance in the pictures' font, which the
// layout adds up once for each text (a text is drawn character after
// character, with no kerning between them). The cairo drawing asks its
// font; the SVG text, which a browser sets in a font nobody here can ask,
// takes them from a table of that font (DejaVu Sans, what "sans-serif" is
// on Debian) for ASCII and the Latin letters of European names, and a
// little more than an em for any other character.

#include <string>
#include <string_view>

namespace sprintova::plot {

struct TextStyle {
  double size = 11;  // pixels to the em
  bool bold = false;
};

inline constexpr TextStyle kLabelText{11, false};
inline constexpr TextStyle kTickText{11, false};
inline constexpr TextStyle kAxisTitleText{12, false};
inline constexpr TextStyle kTitleText{15, true};
inline constexpr TextStyle kSubtitleText{13, false};

// A painter's measure: the advance of `codePoint` in the book or the bold
// face, in whole thousandths of an em, the grid the table is written on, so
// that where a font and the table agree, both painters lay a picture out
// alike, to the bit.
using Advances = int (*)(char32_t codePoint, bool bold);

// The table's advances, for a painter with no font at hand.
int TableAdvance(char32_t codePoint, bool bold);

// The width of `text` (UTF-8) in `style`, in pixels, by `advances`.
double TextWidth(std::string_view text, TextStyle style, Advances advances);

// From the top of the tallest character to the baseline, and below it.
double TextAscent(TextStyle style);
double TextHeight(TextStyle style);

// The characters of `text`, and `text` cut after `characters` of them with
// an ellipsis (itself when it has no more).
std::size_t CharacterCount(std::string_view text);
std::string Shortened(std::string_view text, std::size_t characters);

// `text` itself when it fits `width`, else as many of its first characters
// as fit with an ellipsis after them (only the ellipsis when none does).
std::string CutToWidth(std::string_view text, double width, TextStyle style, Advances advances);

}  // namespace sprintova::plot
