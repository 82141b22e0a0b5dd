#include "terminal/key_decoder.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "process/utf8.hpp"
#include "terminal/alt_keys.hpp"
#include "terminal/cp437.hpp"
#include "terminal/sequence_keys.hpp"

namespace sprintova::terminal {

namespace scan = console::scan;
using console::ExtendedKey;
using console::KeyText;

namespace {

constexpr char kEsc = '\x1B';

DecodedKey Key(std::size_t length, KeyText key) {
  return {KeyReading::Key, length, std::move(key)};
}
DecodedKey NotAKey(std::size_t length) { return {KeyReading::NotAKey, length, {}}; }
DecodedKey Unfinished() { return {}; }
DecodedKey KeyOrNot(std::size_t length, std::optional<KeyText> key) {
  return key ? Key(length, std::move(*key)) : NotAKey(length);
}

std::uint8_t Byte(std::string_view bytes, std::size_t index) {
  return static_cast<std::uint8_t>(bytes[index]);
}

// ---------------------------------------------------------------------------
// Characters.

struct Character {
  KeyReading reading;  // Key: `codePoint` is good; NotAKey: malformed
  std::size_t length;
  char32_t codePoint = 0;
};

// Half a character waits for the rest until the bytes stand complete; a
// malformed one is taken up to the first byte that cannot belong to it, so
// that what follows is read afresh.
Character DecodeCharacter(std::string_view bytes, bool utf8, bool complete) {
  if (!utf8) return {KeyReading::Key, 1, Byte(bytes, 0)};
  const process::Utf8Character character = process::DecodeUtf8(bytes);
  switch (character.reading) {
    case process::Utf8Reading::Character:
      return {KeyReading::Key, character.length, character.codePoint};
    case process::Utf8Reading::Cut:
      return {complete ? KeyReading::NotAKey : KeyReading::Unfinished, character.length};
    case process::Utf8Reading::Malformed:
      break;
  }
  return {KeyReading::NotAKey, character.length};
}

// ---------------------------------------------------------------------------
// Sequences.

// Where a CSI or SS3 sequence that starts `bytes` ends: parameter bytes
// (0x30..0x3F), intermediate bytes (0x20..0x2F) and one final byte
// (0x40..0x7E). The Linux console sends F1..F5 as ESC [ [ and a letter.
struct Extent {
  bool ended = false;   // else the bytes run out before the final byte
  std::size_t end = 0;  // one past the final byte, or where a stray byte broke it off
  bool broken = false;
};

Extent SequenceExtent(std::string_view bytes) {
  std::size_t i = 2;
  if (bytes[1] == '[' && i < bytes.size() && bytes[i] == '[')
    return i + 2 <= bytes.size() ? Extent{true, i + 2} : Extent{};
  while (i < bytes.size() && Byte(bytes, i) >= 0x30 && Byte(bytes, i) <= 0x3F) ++i;
  while (i < bytes.size() && Byte(bytes, i) >= 0x20 && Byte(bytes, i) <= 0x2F) ++i;
  if (i == bytes.size()) return {};
  if (Byte(bytes, i) >= 0x40 && Byte(bytes, i) <= 0x7E) return {true, i + 1};
  return {true, i, true};
}

// No terminal description names a key with a longer sequence; the bound
// keeps a long paste from being searched for one at every key.
constexpr std::size_t kLongestNamed = 32;

// The longest sequence the terminal names that `bytes` begins with.
std::optional<std::pair<std::size_t, KeyText>> NamedPrefix(std::string_view bytes,
                                                           const KeySequences& named) {
  for (std::size_t length = std::min(bytes.size(), kLongestNamed); length > 0; --length) {
    auto found = named.find(bytes.substr(0, length));
    if (found != named.end()) return std::pair{length, found->second};
  }
  return std::nullopt;
}

// True when `bytes` is the start of a longer named sequence.
bool BeginsNamed(std::string_view bytes, const KeySequences& named) {
  auto next = named.upper_bound(bytes);
  return next != named.end() && next->first.size() > bytes.size() &&
         std::string_view(next->first).substr(0, bytes.size()) == bytes;
}

DecodedKey DecodeControlSequence(std::string_view bytes, bool complete) {
  Extent extent = SequenceExtent(bytes);
  if (!extent.ended) {
    if (!complete) return Unfinished();
    // Esc and a bracket or an O and nothing after them were Alt with that key.
    if (bytes.size() == 2) return KeyOrNot(2, AltFormOf(static_cast<char32_t>(bytes[1])));
    return NotAKey(bytes.size());
  }
  if (extent.broken) return NotAKey(extent.end);
  std::string_view parameters = bytes.substr(2, extent.end - 3);
  return KeyOrNot(extent.end, SequenceKey(bytes[1], parameters, bytes[extent.end - 1]));
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, const KeySequences& named, bool utf8, bool complete) {
  if (bytes.empty()) return Unfinished();
  if (!complete && BeginsNamed(bytes, named)) return Unfinished();
  if (auto prefix = NamedPrefix(bytes, named)) return Key(prefix->first, prefix->second);

  if (bytes[0] != kEsc) {
    // A character outside the code page cannot be stored either: the bell.
    Character character = DecodeCharacter(bytes, utf8, complete);
    if (character.reading == KeyReading::Unfinished) return Unfinished();
    if (character.reading == KeyReading::NotAKey) return NotAKey(character.length);
    return KeyOrNot(character.length, CharacterKey(character.codePoint));
  }
  if (bytes.size() == 1) return complete ? Key(1, KeyText(1, kEsc)) : Unfinished();
  if (bytes[1] == '[' || bytes[1] == 'O') return DecodeControlSequence(bytes, complete);
  if (bytes[1] == kEsc) {
    // Esc before a whole sequence, or before Esc: Alt with the key it stands for.
    DecodedKey inner = DecodeKey(bytes.substr(1), named, utf8, complete);
    if (inner.reading == KeyReading::Unfinished) return Unfinished();
    if (inner.reading == KeyReading::NotAKey) return NotAKey(1 + inner.length);
    return KeyOrNot(1 + inner.length, AltFormOf(inner.key));
  }
  Character character = DecodeCharacter(bytes.substr(1), utf8, complete);
  if (character.reading == KeyReading::Unfinished) return Unfinished();
  if (character.reading == KeyReading::NotAKey) return NotAKey(1 + character.length);
  return KeyOrNot(1 + character.length, AltFormOf(character.codePoint));
}

std::optional<KeyText> CharacterKey(char32_t character) {
  switch (character) {
    case U'\0':
      return ExtendedKey(scan::kCtrlAt);
    case U'\r':
      return KeyText(1, '\r');
    case 127:
      return KeyText(1, '\b');
    default:
      break;
  }
  std::optional<std::uint8_t> byte = UnicodeToCp437(character);
  if (!byte) return std::nullopt;
  return KeyText(1, static_cast<char>(*byte));
}

}  // namespace sprintova::terminal
