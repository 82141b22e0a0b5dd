#include "process/utf8.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace sprintova::process {
namespace {

std::string Hex(std::string_view bytes) {
  std::string shown;
  for (char c : bytes) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
    shown += byte;
  }
  return shown;
}

struct Case {
  std::string bytes;
  Utf8Reading reading;
  std::size_t length;
  char32_t codePoint = 0;
};

constexpr Utf8Reading kCharacter = Utf8Reading::Character;
constexpr Utf8Reading kMalformed = Utf8Reading::Malformed;
constexpr Utf8Reading kCut = Utf8Reading::Cut;

// The first and last code point of each length, and every way a sequence
// may be well made yet not UTF-8: the shortest form is the only form, the
// surrogates are for UTF-16 alone, and nothing lies above U+10FFFF.
TEST(Utf8, EachLengthAtItsEdgesAndEveryIllFormedKind) {
  const Case cases[] = {
      {"A", kCharacter, 1, U'A'},
      {"\x7F", kCharacter, 1, 0x7F},
      {"\xC2\x80", kCharacter, 2, 0x80},
      {"\xDF\xBF", kCharacter, 2, 0x7FF},
      {"\xE0\xA0\x80", kCharacter, 3, 0x800},
      {"\xED\x9F\xBF", kCharacter, 3, 0xD7FF},
      {"\xEE\x80\x80", kCharacter, 3, 0xE000},
      {"\xEF\xBF\xBF", kCharacter, 3, 0xFFFF},
      {"\xF0\x90\x80\x80", kCharacter, 4, 0x10000},
      {"\xF4\x8F\xBF\xBF", kCharacter, 4, 0x10FFFF},
      {"\xC3\xA9z", kCharacter, 2, 0xE9},  // only the first character
      // Overlong forms of 2, 3 and 4 bytes, at their lowest and highest.
      {"\xC0\xAF", kMalformed, 2},
      {"\xC1\xBF", kMalformed, 2},
      {"\xE0\x80\xAF", kMalformed, 3},
      {"\xE0\x9F\xBF", kMalformed, 3},
      {"\xF0\x80\x80\xAF", kMalformed, 4},
      {"\xF0\x8F\xBF\xBF", kMalformed, 4},
      // Surrogates, alone or as a pair.
      {"\xED\xA0\x80", kMalformed, 3},
      {"\xED\xBF\xBF", kMalformed, 3},
      {"\xED\xA0\xBD\xED\xB8\x80", kMalformed, 3},
      // Beyond U+10FFFF.
      {"\xF4\x90\x80\x80", kMalformed, 4},
      {"\xF5\x80\x80\x80", kMalformed, 4},
      {"\xF7\xBF\xBF\xBF", kMalformed, 4},
      {"\xFF", kMalformed, 1},
      // A stray continuation byte, or a lead whose next byte cannot follow it.
      {"\x80\x80z", kMalformed, 2},
      {"\xC3z", kMalformed, 1},
      {"\xE2\x82z", kMalformed, 2},
      // A lead whose bytes run out.
      {"\xC3", kCut, 1},
      {"\xE2\x82", kCut, 2},
      {"\xF0\x9F\x98", kCut, 3},
  };
  for (const Case& c : cases) {
    const Utf8Character read = DecodeUtf8(c.bytes);
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(read.reading, c.reading);
    EXPECT_EQ(read.length, c.length);
    if (c.reading == kCharacter) {
      EXPECT_EQ(static_cast<std::uint32_t>(read.codePoint), static_cast<std::uint32_t>(c.codePoint));
    }
  }
}

TEST(Utf8, EncodingReadsBackAsTheSameCharacter) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'A', "A"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\u263A', "\xE2\x98\xBA"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& [codePoint, expected] : cases) {
    std::string out = "<";
    AppendUtf8(out, codePoint);
    EXPECT_EQ(out, "<" + expected) << static_cast<std::uint32_t>(codePoint);
    const Utf8Character read = DecodeUtf8(expected);
    EXPECT_EQ(read.reading, kCharacter);
    EXPECT_EQ(read.codePoint, codePoint);
  }
}

}  // namespace
}  // namespace sprintova::process
