/*
 * Pins how terminal input becomes PC key text, where a key is either one byte or a zero byte
 * followed by a scan code. The tests look up capability names in the table from TerminalKeys,
 * check the escape sequences stored beside them, and pass single characters to CharacterKey and
 * AltKey. Input without a PC key must yield an empty optional, not a substitute.
 */
#include "console/key_decode.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sprintova::console {
namespace {

using namespace std::string_literals;

// Returns the first match; the listed-once test below is what makes that the only one. An unknown
// name gives nullopt, so the caller can fail with the capability's name.
std::optional<KeyText> KeyFor(std::string_view capability) {
  for (const TerminalKey& key : TerminalKeys())
    if (key.capability == capability) return TextOf(key.pcKey);
  return std::nullopt;
}

// Codes above 127 survive the cast as a raw byte: 133 is stored as 0x85 whether char is signed or
// not.
KeyText Extended(int scanCode) { return KeyText{'\0', static_cast<char>(scanCode)}; }

TEST(KeyDecode, NamedKeysGiveThePcScanCodes) {
  // Different terminal keys may share one PC key: kLFT gives 75 like kcub1, and kri gives 72 like
  // kcuu1.
  const std::pair<std::string_view, KeyText> cases[] = {
      {"kf1", Extended(59)},    {"kf10", Extended(68)},   {"kf11", Extended(133)},
      {"kf12", Extended(134)},  {"khome", Extended(71)},  {"kcuu1", Extended(72)},
      {"kpp", Extended(73)},    {"kcub1", Extended(75)},  {"kcuf1", Extended(77)},
      {"kend", Extended(79)},   {"kcud1", Extended(80)},  {"knp", Extended(81)},
      {"kich1", Extended(82)},  {"kdch1", Extended(83)},  {"kLFT5", Extended(115)},
      {"kRIT5", Extended(116)}, {"kEND5", Extended(117)}, {"kNXT5", Extended(118)},
      {"kHOM5", Extended(119)}, {"kPRV5", Extended(132)}, {"kUP5", Extended(141)},
      {"kDC5", Extended(147)},  {"kLFT3", Extended(155)}, {"kNXT3", Extended(161)},
      {"kf13", Extended(84)},   {"kf22", Extended(93)},   {"kf24", Extended(136)},
      {"kf25", Extended(94)},   {"kf36", Extended(138)},  {"kf49", Extended(104)},
      {"kf60", Extended(140)},  {"kLFT", Extended(75)},   {"kri", Extended(72)},
      {"kcbt", Extended(15)},   {"kc1", Extended(79)},    {"kbs", "\b"s},
      {"kent", "\r"s},
  };
  for (const auto& [capability, expected] : cases) {
    std::optional<KeyText> key = KeyFor(capability);
    ASSERT_TRUE(key.has_value()) << capability;
    EXPECT_EQ(*key, expected) << capability;
  }
}

// A capability or a sequence listed twice would bind one terminal key to two
// PC keys, and the later one would silently win.
TEST(KeyDecode, EveryCapabilityAndSequenceIsListedOnce) {
  std::set<std::string_view> capabilities;
  std::set<std::string_view> sequences;
  for (const TerminalKey& key : TerminalKeys()) {
    EXPECT_TRUE(capabilities.insert(key.capability).second) << key.capability;
    for (std::string_view sequence : key.sequences) {
      // The array has four fixed slots; unused ones are empty and would otherwise count as
      // duplicates of each other.
      if (sequence.empty()) continue;
      EXPECT_TRUE(sequences.insert(sequence).second) << key.capability;
      EXPECT_EQ(sequence.front(), '\033') << key.capability;
      // Two bytes would be too short: Escape and one character is the form that AltKey reads.
      EXPECT_GE(sequence.size(), 3u) << key.capability;
    }
  }
}

TEST(KeyDecode, XtermSequencesOfModifiedKeys) {
  // An unknown capability gives four empty views, so the comparison fails without indexing outside
  // the array.
  auto sequencesOf = [](std::string_view capability) {
    for (const TerminalKey& key : TerminalKeys())
      if (key.capability == capability) return key.sequences;
    return std::array<std::string_view, 4>{};
  };
  EXPECT_EQ(sequencesOf("kLFT5")[0], "\033[1;5D");
  EXPECT_EQ(sequencesOf("kNXT5")[0], "\033[6;5~");
  EXPECT_EQ(sequencesOf("kf17")[0], "\033[15;2~");
  EXPECT_EQ(sequencesOf("khome")[2], "\033[1~");
}

TEST(KeyDecode, CharactersBecomeOneByte) {
  // 0x7F and 0x08 both become backspace, and a zero character becomes an extended key because a
  // lone zero byte would look like an unfinished one. Characters beyond ASCII take their code page
  // 437 byte, such as 0x82 for U+00E9.
  const std::pair<char32_t, KeyText> cases[] = {
      {U'a', "a"s},          {U'\r', "\r"s},      {U'\n', "\n"s},  // Ctrl+J, not Enter
      {U'\x7F', "\b"s},      {U'\b', "\b"s},      {U'\t', "\t"s},
      {U'\x1B', "\x1B"s},    {U'\x1C', "\x1C"s},  {U'\x16', "\x16"s},
      {U'\0', Extended(3)},  {U'\u00E9', "\x82"s}, {U'\u2591', "\xB0"s},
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
  const std::pair<char32_t, int> cases[] = {
      {U'q', 16}, {U'a', 30}, {U'z', 44}, {U'm', 50}, {U'X', 45},
      {U'1', 120}, {U'9', 128}, {U'0', 129}, {U'-', 130}, {U'=', 131},
  };
  for (const auto& [character, scanCode] : cases)
    EXPECT_EQ(AltKey(character), Extended(scanCode)) << static_cast<char>(character);
  // Escape and [ open the longer sequences, such as the "\033[1;5D" above, so the pair must not be
  // taken for an Alt key.
  EXPECT_FALSE(AltKey(U'[').has_value());
  EXPECT_FALSE(AltKey(U' ').has_value());
}

}  // namespace
}  // namespace sprintova::console
