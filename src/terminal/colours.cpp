/*
 * Splits an attribute byte into foreground, background and blink, then expresses them as the
 * palette allows.
 */
#include "terminal/colours.hpp"

namespace sprintova::terminal {

namespace {

// The PC's colour order (blue before red) against the terminal's.
constexpr short kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

TerminalLook LookOf(std::uint8_t attribute, Palette palette) {
  // For 0x1E, fg is 14 and bg 1: sixteen colours give 11 on 4, eight give bold 3 on 4.
  int fg = attribute & 15;
  int bg = (attribute >> 4) & 7;
  TerminalLook look;
  look.blink = (attribute & 0x80) != 0;
  switch (palette) {
    case Palette::Sixteen:
      look.foreground = static_cast<short>(kTerminalColour[fg & 7] + (fg >= 8 ? 8 : 0));
      look.background = kTerminalColour[bg];
      break;
    case Palette::Eight:
      look.foreground = kTerminalColour[fg & 7];
      look.background = kTerminalColour[bg];
      look.bold = fg >= 8;
      break;
    case Palette::Mono:
      look.bold = fg >= 8;
      look.reverse = bg != 0;
      // All four foreground bits count, so 0x77 is hidden but 0x08 is not.
      look.hidden = fg == bg;
      break;
  }
  return look;
}

}  // namespace sprintova::terminal
