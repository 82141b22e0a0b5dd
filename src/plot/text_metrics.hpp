#pragma once
// How much room a text takes on the page, known to the layout without a
// font at hand: each character's advance in the pictures' font (DejaVu
// Sans, what "sans-serif" is on Debian) for ASCII and the Latin letters of
// European names, and a little more than an em for any other character.
// The drawing fits a text into the width the layout gave it, should another
// font be wider.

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

// The width of `text` (UTF-8) in `style`, in pixels.
double TextWidth(std::string_view text, TextStyle style);

// From the top of the tallest character to the baseline, and below it.
double TextAscent(TextStyle style);
double TextHeight(TextStyle style);

// The characters of `text`, and `text` cut after `characters` of them with
// an ellipsis (itself when it has no more).
std::size_t CharacterCount(std::string_view text);
std::string Shortened(std::string_view text, std::size_t characters);

// `text` itself when it fits `width`, else as many of its first characters
// as fit with an ellipsis after them (only the ellipsis when none does).
std::string CutToWidth(std::string_view text, double width, TextStyle style);

}  // namespace sprintova::plot
