#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace sprintova::terminal {
namespace {

using namespace std::string_literals;
using console::KeyText;
namespace scan = console::scan;
using scan::FunctionKey;
using scan::Modifier;
const auto Extended = console::ExtendedKey;

// Bytes with the unprintable ones spelt out, for failure messages.
std::string Shown(std::string_view bytes) {
  std::string shown;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown.push_back(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

// The sequences of a terminal whose description names none of its keys:
// none, so that xterm's scheme reads them all.
const KeySequences& XtermSequences() {
  static const KeySequences sequences = KnownSequences([](std::string_view) { return ""s; });
  return sequences;
}

struct ByteCase {
  std::string bytes;
  KeyReading reading;
  std::size_t length;     // bytes the key takes
  KeyText key = {};       // for KeyReading::Key
  bool complete = false;  // nothing more came within the escape delay
};

constexpr KeyReading kKey = KeyReading::Key;
constexpr KeyReading kNotAKey = KeyReading::NotAKey;
constexpr KeyReading kUnfinished = KeyReading::Unfinished;

void ExpectDecoded(const ByteCase& c, const KeySequences& named, bool utf8 = true) {
  DecodedKey decoded = DecodeKey(c.bytes, named, utf8, c.complete);
  SCOPED_TRACE(Shown(c.bytes) + (c.complete ? " (complete)" : ""));
  EXPECT_EQ(decoded.reading, c.reading);
  if (c.reading == kUnfinished) return;
  EXPECT_EQ(decoded.length, c.length);
  if (c.reading == kKey) {
    EXPECT_EQ(Shown(decoded.key), Shown(c.key));
  }
}

TEST(KeyDecoder, CharactersInUtf8) {
  const ByteCase cases[] = {
      {"a", kKey, 1, "a"},
      {"ab", kKey, 1, "a"},
      {"\r", kKey, 1, "\r"},
      {"\x7F", kKey, 1, "\b"},
      {"\x01", kKey, 1, "\x01"},
      {"\0"s, kKey, 1, Extended(scan::kCtrlAt)},
      {"\xC3\xA9", kKey, 2, "\x82"},      // é, byte 130 of the code page
      {"\xE2\x96\x91", kKey, 3, "\xB0"},  // a light shade
      // Outside the code page nothing can store them: the bell.
      {"\xE2\x82\xAC", kNotAKey, 3},      // the euro sign
      {"\xC4\x81", kNotAKey, 2},          // a with a macron
      {"\xF0\x9F\x98\x80", kNotAKey, 4},  // an emoji
      {"\xC2\x9B", kNotAKey, 2},          // a C1 control
      // Half a character waits for the rest; after the delay it is broken.
      {"\xE2\x82", kUnfinished, 0},
      {"\xE2\x82", kNotAKey, 2, {}, true},
      // Broken UTF-8 goes as one, up to what can start afresh.
      {"\x80\x80"
       "a",
       kNotAKey, 2},
      {"\xFF", kNotAKey, 1},
      {"\xC3"
       "a",
       kNotAKey, 1},
      {"\xE0\x80\xAF", kNotAKey, 3},  // an overlong slash
      {"\xED\xA0\x80", kNotAKey, 3},  // a surrogate
  };
  for (const ByteCase& c : cases) ExpectDecoded(c, XtermSequences());
}

TEST(KeyDecoder, CharactersInAnEightBitSet) {
  const ByteCase cases[] = {
      {"\xE9", kKey, 1, "\x82"},  // é in ISO 8859-1
      {"\xA4", kNotAKey, 1},      // its currency sign, which the code page lacks
  };
  for (const ByteCase& c : cases) ExpectDecoded(c, XtermSequences(), false);
}

// Each sequence is one key, parameters and all; a key held with several
// modifiers is the PC key of the strongest (Alt, then Ctrl, then Shift).
TEST(KeyDecoder, ControlSequencesAreReadWhole) {
  const ByteCase cases[] = {
      {"\033[A", kKey, 3, Extended(scan::kUp)},
      {"\033OA", kKey, 3, Extended(scan::kUp)},
      {"\033[Ax", kKey, 3, Extended(scan::kUp)},
      {"\033[1;2D", kKey, 6, Extended(scan::kLeft)},
      {"\033[1;5D", kKey, 6, Extended(scan::kCtrlLeft)},
      {"\033[1;6D", kKey, 6, Extended(scan::kCtrlLeft)},  // Ctrl+Shift+Left
      {"\033[1;6C", kKey, 6, Extended(scan::kCtrlRight)},
      {"\033[1;6F", kKey, 6, Extended(scan::kCtrlEnd)},  // Ctrl+Shift+End
      {"\033[1;3A", kKey, 6, Extended(scan::kAltUp)},
      {"\033[1;7A", kKey, 6, Extended(scan::kAltUp)},    // Ctrl+Alt+Up
      {"\033[1;9B", kKey, 6, Extended(scan::kAltDown)},  // Meta counts as Alt
      {"\033[H", kKey, 3, Extended(scan::kHome)},
      {"\033[1~", kKey, 4, Extended(scan::kHome)},
      {"\033[5~", kKey, 4, Extended(scan::kPgUp)},
      {"\033[5;5~", kKey, 6, Extended(scan::kCtrlPgUp)},
      {"\033[3;6~", kKey, 6, Extended(scan::kCtrlDel)},
      {"\033[2;3~", kKey, 6, Extended(scan::kAltIns)},
      {"\033OP", kKey, 3, Extended(scan::kF1)},
      {"\033[1;2P", kKey, 6, Extended(FunctionKey(1, Modifier::Shift))},
      {"\033[1;6P", kKey, 6, Extended(FunctionKey(1, Modifier::Ctrl))},
      {"\033O5P", kKey, 4, Extended(FunctionKey(1, Modifier::Ctrl))},
      {"\033[15~", kKey, 5, Extended(FunctionKey(5))},
      {"\033[15;2~", kKey, 7, Extended(FunctionKey(5, Modifier::Shift))},
      {"\033[24;6~", kKey, 7, Extended(FunctionKey(12, Modifier::Ctrl))},
      {"\033[21;4~", kKey, 7, Extended(FunctionKey(10, Modifier::Alt))},
      {"\033[Z", kKey, 3, Extended(scan::kShiftTab)},
      {"\033OE", kKey, 3, Extended(scan::kCenter)},  // keypad 5
      {"\033[E", kKey, 3, Extended(scan::kCenter)},
      {"\033[1;5E", kKey, 6, Extended(scan::kCtrlCenter)},
      {"\033OM", kKey, 3, "\r"},  // keypad Enter
      {"\033Ok", kKey, 3, "+"},
      {"\033Ox", kKey, 3, Extended(scan::kUp)},  // keypad 8 without NumLock
      // Keys the PC does not have, and sequences of no key: taken whole, then the bell.
      {"\033[25~", kNotAKey, 5},
      {"\033[25~12", kNotAKey, 5},
      {"\033[P", kNotAKey, 3},
      {"\033[200~", kNotAKey, 6},
      {"\033[?1;2c", kNotAKey, 7},
      {"\033[1;2;3A", kNotAKey, 8},
      {"\033[1:5A", kNotAKey, 6},
      {"\033[1;5 q", kNotAKey, 7},  // an intermediate byte
      {"\033[1;99A", kNotAKey, 7},
      {"\033[[A", kNotAKey, 4},  // the Linux console's F1, elsewhere
      {"\033Oz", kNotAKey, 3},
      // A sequence ends where a byte that cannot belong to it stands.
      {"\033[1\033[A", kNotAKey, 3},
      {"\033[12\r", kNotAKey, 4},
      // Unfinished until the final byte, or until the delay is over.
      {"\033[", kUnfinished, 0},
      {"\033[1;5", kUnfinished, 0},
      {"\033O", kUnfinished, 0},
      {"\033[1;5", kNotAKey, 5, {}, true},
      {"\033[", kKey, 2, Extended(scan::kAltLeftBracket), true},
      {"\033O", kKey, 2, Extended(scan::kAltLetter['o' - 'a']), true},
  };
  for (const ByteCase& c : cases) ExpectDecoded(c, XtermSequences());
}

// Esc before a key is Alt with it; every Alt combination the PC has is its
// extended key, and the rest are no key. A lone Esc is Esc only once
// nothing has followed it within the delay.
TEST(KeyDecoder, EscBeforeAKeyIsAlt) {
  const ByteCase cases[] = {
      {"\033", kUnfinished, 0},
      {"\033", kKey, 1, "\x1B", true},
      {"\033x", kKey, 2, Extended(scan::kAltLetter['x' - 'a'])},
      {"\033X", kKey, 2, Extended(scan::kAltLetter['x' - 'a'])},
      {"\0335", kKey, 2, Extended(scan::AltDigit(5))},
      {"\033%", kKey, 2, Extended(scan::AltDigit(5))},
      {"\033\r", kKey, 2, Extended(scan::kAltEnter)},
      {"\033\x7F", kKey, 2, Extended(scan::kAltBackspace)},
      {"\033\b", kKey, 2, Extended(scan::kAltBackspace)},
      {"\033\t", kKey, 2, Extended(scan::kAltTab)},
      {"\033,", kKey, 2, Extended(scan::kAltComma)},
      {"\033<", kKey, 2, Extended(scan::kAltComma)},
      {"\033/", kKey, 2, Extended(scan::kAltSlash)},
      {"\033]", kKey, 2, Extended(scan::kAltRightBracket)},
      {"\033_", kKey, 2, Extended(scan::kAltMinus)},
      {"\033\033", kUnfinished, 0},
      {"\033\033", kKey, 2, Extended(scan::kAltEsc), true},
      {"\033\033[A", kKey, 4, Extended(scan::kAltUp)},
      {"\033\033[5~", kKey, 5, Extended(scan::kAltPgUp)},
      {"\033\033[1;5D", kKey, 7, Extended(scan::kAltLeft)},
      {"\033\033[25~", kNotAKey, 6},
      {"\033\033[", kUnfinished, 0},
      {"\033 ", kNotAKey, 2},
      {"\033\x01", kNotAKey, 2},
      {"\033\xC3\xA9", kNotAKey, 3},
      {"\033\xC3", kUnfinished, 0},
      {"\033\xC3", kNotAKey, 2, {}, true},
  };
  for (const ByteCase& c : cases) ExpectDecoded(c, XtermSequences());
}

// What the terminal's description names comes first: the Linux console's
// F1 and Shift+Tab, a vt100's keypad keys, which xterm's scheme reads
// otherwise.
TEST(KeyDecoder, TheDescriptionsSequencesComeFirst) {
  const KeySequences described = KnownSequences([](std::string_view capability) {
    if (capability == "kf1") return "\033[[A"s;
    if (capability == "kcbt") return "\033\t"s;
    if (capability == "kf5") return "\033Ot"s;
    if (capability == "kb2") return "\033[G"s;
    return ""s;
  });
  const ByteCase cases[] = {
      {"\033[[A", kKey, 4, Extended(scan::kF1)},
      {"\033\t", kKey, 2, Extended(scan::kShiftTab)},
      {"\033Ot", kKey, 3, Extended(FunctionKey(5))},
      {"\033[G", kKey, 3, Extended(scan::kCenter)},
      {"\033OP", kKey, 3, Extended(scan::kF1)},  // xterm's, for a key described otherwise
      {"\033[[", kUnfinished, 0},
  };
  for (const ByteCase& c : cases) ExpectDecoded(c, described);
}

TEST(CharacterKey, CharactersBecomeOneByte) {
  const std::pair<char32_t, KeyText> cases[] = {
      {U'a', "a"s},
      {U'\r', "\r"s},
      {U'\n', "\n"s},  // Ctrl+J, not Enter
      {U'\x7F', "\b"s},
      {U'\b', "\b"s},
      {U'\t', "\t"s},
      {U'\x1B', "\x1B"s},
      {U'\x1C', "\x1C"s},
      {U'\x16', "\x16"s},
      {U'\0', Extended(scan::kCtrlAt)},
      {U'\u00E9', "\x82"s},
      {U'\u2591', "\xB0"s},
      {U'\u263A', "\x01"s},
  };
  for (const auto& [character, expected] : cases) {
    std::optional<KeyText> key = CharacterKey(character);
    ASSERT_TRUE(key.has_value()) << static_cast<std::uint32_t>(character);
    EXPECT_EQ(*key, expected) << static_cast<std::uint32_t>(character);
  }
  EXPECT_FALSE(CharacterKey(U'\u4E2D').has_value());
}

}  // namespace
}  // namespace sprintova::terminal
