/*
 * Checks how LookOf turns a PC attribute byte and a palette into the colours and flags a terminal
 * is given. A single table holds the cases for the Sixteen, Eight and Mono palettes, and one loop
 * calls LookOf for each case and compares the result field by field. What a palette cannot show as
 * a colour is expected back as a flag, such as bold for a bright foreground in Eight.
 */
#include "terminal/colours.hpp"

#include <gtest/gtest.h>

namespace sprintova::terminal {
namespace {

// The PC numbers blue 1 and red 4 the other way round from the terminal.
TEST(LookOf, ShowsThePcAttributesInEachPalette) {
  struct Case {
    const char* name;
    // The low four bits are the foreground with its brightness, the next three the background, the
    // top one blink: 0xFF is foreground 15, background 7 and blink, not background 15.
    std::uint8_t attribute;
    Palette palette;
    // In the order foreground, background, bold, reverse, blink, hidden; both colours are -1 in
    // Mono.
    TerminalLook want;
  } const cases[] = {
      {"light grey on black, 16 colours",
       0x07,
       Palette::Sixteen,
       {7, 0, false, false, false, false}},
      {"light green", 0x0A, Palette::Sixteen, {10, 0, false, false, false, false}},
      {"light red", 0x0C, Palette::Sixteen, {9, 0, false, false, false, false}},
      {"light cyan", 0x0B, Palette::Sixteen, {14, 0, false, false, false, false}},
      {"yellow", 0x0E, Palette::Sixteen, {11, 0, false, false, false, false}},
      {"blue on red", 0x41, Palette::Sixteen, {4, 1, false, false, false, false}},
      {"blink, bright white on light grey",
       0xFF,
       Palette::Sixteen,
       {15, 7, false, false, true, false}},
      {"bright as bold in 8 colours", 0x0C, Palette::Eight, {1, 0, true, false, false, false}},
      {"dark in 8 colours", 0x04, Palette::Eight, {1, 0, false, false, false, false}},
      {"cyan background in 8 colours", 0x37, Palette::Eight, {7, 6, false, false, false, false}},
      {"mono: bright as bold", 0x0E, Palette::Mono, {-1, -1, true, false, false, false}},
      {"mono: a background as reverse", 0x17, Palette::Mono, {-1, -1, false, true, false, false}},
      {"mono: a colour on itself is hidden",
       0x00,
       Palette::Mono,
       {-1, -1, false, false, false, true}},
      {"mono: plain text", 0x07, Palette::Mono, {-1, -1, false, false, false, false}},
  };
  for (const Case& c : cases) {
    const TerminalLook look = LookOf(c.attribute, c.palette);
    EXPECT_EQ(look.foreground, c.want.foreground) << c.name;
    EXPECT_EQ(look.background, c.want.background) << c.name;
    EXPECT_EQ(look.bold, c.want.bold) << c.name;
    EXPECT_EQ(look.reverse, c.want.reverse) << c.name;
    EXPECT_EQ(look.blink, c.want.blink) << c.name;
    EXPECT_EQ(look.hidden, c.want.hidden) << c.name;
  }
}

}  // namespace
}  // namespace sprintova::terminal
