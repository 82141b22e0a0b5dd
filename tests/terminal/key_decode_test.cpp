/*
 * Checks the table of terminal keys and the functions that turn typed input into PC keys. KeyFor
 * looks a capability up in the table, and the tests compare its answer with the expected scan
 * codes and with what DecodeKey reads from xterm's sequences. CharacterKey and AltKey are then
 * checked directly, for single characters and for characters typed after Escape. A key is compared
 * as KeyText, either one byte or an extended key built from a scan code.
 */
#include "terminal/key_decode.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "terminal/key_bytes.hpp"

namespace sprintova::terminal {
namespace {

using namespace std::string_literals;
using console::KeyText;
namespace scan = console::scan;
// Expected keys are built with this helper rather than spelt out as bytes, so the cases do not
// depend on how an extended key is stored.
const auto Extended = console::ExtendedKey;

// Returns the first match in the table, or nothing for a capability it lacks, which lets a test
// tell a missing key from a wrong one.
std::optional<KeyText> KeyFor(std::string_view capability) {
  for (const TerminalKey& key : TerminalKeys())
    if (key.capability == capability) return TextOf(key.pcKey);
  return std::nullopt;
}


TEST(KeyDecode, NamedKeysGiveThePcScanCodes) {
  using scan::FunctionKey;
  using scan::Modifier;
  // Function keys above 12 stand for modified ones, in runs of twelve: kf22 is Shift+F10 (22 -
  // 12), kf25 is Ctrl+F1 (25 - 24) and kf49 is Alt+F1 (49 - 48). Some capabilities share a PC key:
  // kLFT and kcub1 are both Left.
  const std::pair<std::string_view, KeyText> cases[] = {
      {"kf1", Extended(scan::kF1)},
      {"kf10", Extended(scan::kF10)},
      {"kf11", Extended(scan::kF11)},
      {"kf12", Extended(scan::kF12)},
      {"khome", Extended(scan::kHome)},
      {"kcuu1", Extended(scan::kUp)},
      {"kpp", Extended(scan::kPgUp)},
      {"kcub1", Extended(scan::kLeft)},
      {"kcuf1", Extended(scan::kRight)},
      {"kend", Extended(scan::kEnd)},
      {"kcud1", Extended(scan::kDown)},
      {"knp", Extended(scan::kPgDn)},
      {"kich1", Extended(scan::kIns)},
      {"kdch1", Extended(scan::kDel)},
      {"kLFT5", Extended(scan::kCtrlLeft)},
      {"kRIT5", Extended(scan::kCtrlRight)},
      {"kEND5", Extended(scan::kCtrlEnd)},
      {"kNXT5", Extended(scan::kCtrlPgDn)},
      {"kHOM5", Extended(scan::kCtrlHome)},
      {"kPRV5", Extended(scan::kCtrlPgUp)},
      {"kUP5", Extended(scan::kCtrlUp)},
      {"kDC5", Extended(scan::kCtrlDel)},
      {"kLFT3", Extended(scan::kAltLeft)},
      {"kNXT3", Extended(scan::kAltPgDn)},
      {"kf13", Extended(FunctionKey(1, Modifier::Shift))},
      {"kf22", Extended(FunctionKey(10, Modifier::Shift))},
      {"kf24", Extended(FunctionKey(12, Modifier::Shift))},
      {"kf25", Extended(FunctionKey(1, Modifier::Ctrl))},
      {"kf36", Extended(FunctionKey(12, Modifier::Ctrl))},
      {"kf49", Extended(FunctionKey(1, Modifier::Alt))},
      {"kf60", Extended(FunctionKey(12, Modifier::Alt))},
      {"kLFT", Extended(scan::kLeft)},
      {"kri", Extended(scan::kUp)},
      {"kcbt", Extended(scan::kShiftTab)},
      {"kc1", Extended(scan::kEnd)},
      {"kbs", "\b"s},
      {"kent", "\r"s},
  };
  for (const auto& [capability, expected] : cases) {
    std::optional<KeyText> key = KeyFor(capability);
    // Stops the test here, since reading an empty optional below would be undefined.
    ASSERT_TRUE(key.has_value()) << capability;
    EXPECT_EQ(*key, expected) << capability;
  }
}

// A capability listed twice would bind one terminal key to two PC keys, and
// the later one would silently win.
TEST(KeyDecode, EveryCapabilityIsListedOnce) {
  std::set<std::string_view> capabilities;
  for (const TerminalKey& key : TerminalKeys())
    EXPECT_TRUE(capabilities.insert(key.capability).second) << key.capability;
}

// A terminal whose description does not know a key still sends xterm's
// sequence for it, which gives the same PC key as the capability.
TEST(KeyDecode, XtermSequencesOfModifiedKeys) {
  // Left empty, so that no described sequence can match and xterm's scheme alone has to read the
  // bytes.
  const KeySequences undescribed;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"kLFT5", "\033[1;5D"}, {"kNXT5", "\033[6;5~"}, {"kf17", "\033[15;2~"},
      {"khome", "\033[1~"},   {"kf1", "\033OP"},      {"kf13", "\033[1;2P"},
      {"kUP3", "\033[1;3A"},  {"kent", "\033OM"},     {"kcbt", "\033[Z"},
  };
  for (const auto& [capability, sequence] : cases) {
    // The last two arguments say that the input is UTF-8 and that nothing more is coming. In
    // "\033[15;2~" 15 is F5 and 2 is Shift, the same key as kf17 (17 - 12 = 5).
    const DecodedKey decoded = DecodeKey(sequence, undescribed, true, true);
    EXPECT_EQ(decoded.reading, KeyReading::Key) << capability;
    // The key must take the whole sequence; bytes left over would be read as further keys.
    EXPECT_EQ(decoded.length, sequence.size()) << capability;
    EXPECT_EQ(decoded.key, KeyFor(capability)) << capability;
  }
}

// Characters beyond ASCII become their byte in the PC code page, such as 0x82 for U+00E9. Delete
// gives the same byte as backspace, NUL becomes an extended key, and a character outside the code
// page gives no key.
TEST(KeyDecode, CharactersBecomeOneByte) {
  const std::pair<char32_t, KeyText> cases[] = {
      {U'a', "a"s},          {U'\r', "\r"s},      {U'\n', "\n"s},  // Ctrl+J, not Enter
      {U'\x7F', "\b"s},      {U'\b', "\b"s},      {U'\t', "\t"s},
      {U'\x1B', "\x1B"s},    {U'\x1C', "\x1C"s},  {U'\x16', "\x16"s},
      {U'\0', Extended(scan::kCtrlAt)},  {U'\u00E9', "\x82"s}, {U'\u2591', "\xB0"s},
      {U'\u263A', "\x01"s},
  };
  for (const auto& [character, expected] : cases) {
    std::optional<KeyText> key = CharacterKey(character);
    ASSERT_TRUE(key.has_value()) << static_cast<std::uint32_t>(character);
    EXPECT_EQ(*key, expected) << static_cast<std::uint32_t>(character);
  }
  EXPECT_FALSE(CharacterKey(U'\u4E2D').has_value());
}

TEST(KeyDecode, EscapeAndALetterOrDigitIsAnAltKey) {
  // kAltLetter is indexed from 'a', so q is entry 16, and a capital shares the entry of its small
  // letter. AltDigit takes the digit's own value, 0 included.
  const std::pair<char32_t, std::uint8_t> cases[] = {
      {U'q', scan::kAltLetter['q' - 'a']}, {U'a', scan::kAltLetter[0]},
      {U'z', scan::kAltLetter['z' - 'a']}, {U'X', scan::kAltLetter['x' - 'a']},
      {U'1', scan::AltDigit(1)},           {U'9', scan::AltDigit(9)},
      {U'0', scan::AltDigit(0)},           {U'-', scan::kAltMinus},
      {U'=', scan::kAltEquals},
  };
  for (const auto& [character, scanCode] : cases)
    EXPECT_EQ(AltKey(character), Extended(scanCode)) << static_cast<char>(character);
  EXPECT_FALSE(AltKey(U'[').has_value());
  EXPECT_FALSE(AltKey(U' ').has_value());
}

}  // namespace
}  // namespace sprintova::terminal
