#include "terminal/terminfo_keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "terminal/key_decoder.hpp"

namespace sprintova::terminal {
namespace {

using namespace std::string_literals;
using console::KeyText;
namespace scan = console::scan;
const auto Extended = console::ExtendedKey;

std::optional<KeyText> KeyFor(std::string_view capability) {
  for (const TerminalKey& key : TerminalKeys())
    if (key.capability == capability) return TextOf(key.pcKey);
  return std::nullopt;
}

TEST(TerminfoKeys, NamedKeysGiveThePcScanCodes) {
  using scan::FunctionKey;
  using scan::Modifier;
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
    ASSERT_TRUE(key.has_value()) << capability;
    EXPECT_EQ(*key, expected) << capability;
  }
}

// A capability listed twice would bind one terminal key to two PC keys, and
// the later one would silently win.
TEST(TerminfoKeys, EveryCapabilityIsListedOnce) {
  std::set<std::string_view> capabilities;
  for (const TerminalKey& key : TerminalKeys())
    EXPECT_TRUE(capabilities.insert(key.capability).second) << key.capability;
}

// A terminal whose description does not know a key still sends xterm's
// sequence for it, which gives the same PC key as the capability.
TEST(TerminfoKeys, XtermSequencesOfModifiedKeys) {
  const KeySequences undescribed;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"kLFT5", "\033[1;5D"}, {"kNXT5", "\033[6;5~"}, {"kf17", "\033[15;2~"},
      {"khome", "\033[1~"},   {"kf1", "\033OP"},      {"kf13", "\033[1;2P"},
      {"kUP3", "\033[1;3A"},  {"kent", "\033OM"},     {"kcbt", "\033[Z"},
  };
  for (const auto& [capability, sequence] : cases) {
    const DecodedKey decoded = DecodeKey(sequence, undescribed, true, true);
    EXPECT_EQ(decoded.reading, KeyReading::Key) << capability;
    EXPECT_EQ(decoded.length, sequence.size()) << capability;
    EXPECT_EQ(decoded.key, KeyFor(capability)) << capability;
  }
}

// A key named by a character that types itself would take that character
// away: a description whose keypad 0 sends "0" leaves 0 a digit.
TEST(TerminfoKeys, AKeyNamedByAPrintableCharacterIsLeftOut) {
  const KeySequences sequences = KnownSequences([](std::string_view capability) {
    if (capability == "kpZRO") return "0"s;
    if (capability == "kbs") return "\b"s;
    return ""s;
  });
  EXPECT_EQ(sequences, (KeySequences{{"\b", "\b"}}));
}

// A capability's value as infocmp writes it, made back into its bytes.
std::string Unescaped(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '^' && i + 1 < text.size()) {
      const char next = text[++i];
      bytes.push_back(next == '?' ? '\x7F' : static_cast<char>(next & 0x1F));
    } else if (c == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      if (next >= '0' && next <= '7') {
        int value = 0;
        const std::size_t end = std::min(i + 3, text.size());
        for (; i < end && text[i] >= '0' && text[i] <= '7'; ++i)
          value = value * 8 + (text[i] - '0');
        --i;
        bytes.push_back(static_cast<char>(value == 0 ? 0x80 : value));  // \0 is NUL, sent as 0x80
      } else {
        const std::string_view from = "Eenlrtbfs";
        const std::string_view to = "\x1B\x1B\n\n\r\t\b\f ";
        const std::size_t known = from.find(next);
        bytes.push_back(known == std::string_view::npos ? next : to[known]);
      }
    } else {
      bytes.push_back(c);
    }
  }
  return bytes;
}

// The key capabilities of a terminfo entry, as infocmp lists them.
std::map<std::string, std::string> KeyCapabilities(const std::string& terminal) {
  std::map<std::string, std::string> keys;
  FILE* listing = popen(("infocmp -1 -x " + terminal + " 2>/dev/null").c_str(), "r");
  if (listing == nullptr) return keys;
  char line[4096];
  while (std::fgets(line, sizeof line, listing) != nullptr) {
    std::string_view text(line);
    if (!text.starts_with("\tk")) continue;
    text.remove_prefix(1);
    if (text.ends_with("\n")) text.remove_suffix(1);
    if (text.ends_with(",")) text.remove_suffix(1);
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;  // a flag, such as km
    keys.emplace(text.substr(0, equals), Unescaped(text.substr(equals + 1)));
  }
  pclose(listing);
  return keys;
}

// Every key of xterm's own description, decoded by xterm's scheme alone,
// without the description, gives the key that the table names for it: the
// table and the scheme, written apart, check each other. A key the table
// lacks would go unread by a terminal that sends it otherwise.
TEST(TerminfoKeys, EveryKeyOfXtermsDescriptionIsTheTablesAndTheSchemes) {
  const std::map<std::string, std::string> keys = KeyCapabilities("xterm-256color");
  ASSERT_GT(keys.size(), 100u) << "infocmp gave no xterm-256color entry";
  const KeySequences undescribed;
  for (const auto& [capability, sequence] : keys) {
    if (capability == "kmous") continue;  // the start of a mouse report, not a key
    SCOPED_TRACE(capability);
    const std::optional<KeyText> named = KeyFor(capability);
    ASSERT_TRUE(named.has_value()) << "not in the table";
    const DecodedKey decoded = DecodeKey(sequence, undescribed, true, true);
    EXPECT_EQ(decoded.reading, KeyReading::Key);
    EXPECT_EQ(decoded.length, sequence.size());
    EXPECT_EQ(decoded.key, *named);
  }
}

}  // namespace
}  // namespace sprintova::terminal
