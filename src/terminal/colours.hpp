#pragma once
// The PC's text attributes as a terminal shows them, in as many colours as
// it has: sixteen as they are, eight with the bright half shown bold, none
// with bold for bright and reverse for any background.

#include <cstdint>

namespace sprintova::terminal {

enum class Palette { Mono, Eight, Sixteen };

// Colours are the terminal's numbers (those setaf and setab take), -1 where
// the palette has no colours.
struct TerminalLook {
  short foreground = -1;
  short background = -1;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  // Without colours, the same colour on itself hides the character.
  bool hidden = false;
};

TerminalLook LookOf(std::uint8_t attribute, Palette palette);

}  // namespace sprintova::terminal
