#include "terminal/cp437.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sprintova::terminal {
namespace {

struct GlyphCase {
  std::uint8_t byte;
  char32_t glyph;
};

TEST(Cp437, BytesShowAsThePcGlyphs) {
  const GlyphCase cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x08, U'\u25D8'}, {0x0D, U'\u266A'}, {0x16, U'\u25AC'},
      {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},
      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xB3, U'\u2502'}, {0xC9, U'\u2554'},
      {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
      {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const GlyphCase& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
}

// A glyph listed twice, or a control picture that is really ASCII, would
// turn a typed character back into the wrong byte.
TEST(Cp437, EveryByteButZeroComesBackFromItsGlyph) {
  for (int byte = 1; byte < 256; ++byte) {
    std::optional<std::uint8_t> back =
        UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    ASSERT_TRUE(back.has_value()) << byte;
    EXPECT_EQ(*back, byte);
  }
}

TEST(Cp437, ControlAndHighBytesNeverShowAsAscii) {
  for (int byte = 1; byte < 256; ++byte) {
    if (byte >= 32 && byte < 127) continue;
    EXPECT_GE(Cp437ToUnicode(static_cast<std::uint8_t>(byte)), U'\u00A0') << byte;
  }
}

TEST(Cp437, TypedCharactersBecomeTheirByte) {
  EXPECT_EQ(UnicodeToCp437(U'x'), 'x');
  EXPECT_EQ(UnicodeToCp437(U'\x1B'), 0x1B);  // a control code stays itself
  EXPECT_EQ(UnicodeToCp437(U'\u00E9'), 0x82);
  EXPECT_EQ(UnicodeToCp437(U'\u00A3'), 0x9C);
  EXPECT_EQ(UnicodeToCp437(U'\u263A'), 0x01);
  EXPECT_EQ(UnicodeToCp437(U'\u00A0'), 0xFF);
  EXPECT_FALSE(UnicodeToCp437(U'\u4E2D').has_value());
  EXPECT_FALSE(UnicodeToCp437(U'\u20AC').has_value());  // the euro sign came after this code page
}

}  // namespace
}  // namespace sprintova::terminal
