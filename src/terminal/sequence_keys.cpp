#include "terminal/sequence_keys.hpp"

#include <charconv>

#include "terminal/pc_key_forms.hpp"

namespace sprintova::terminal {

namespace scan = console::scan;
using console::KeyText;

namespace {

using pc::Function;
using pc::kCenter;
using pc::kDel;
using pc::kDown;
using pc::kEnd;
using pc::kHome;
using pc::kIns;
using pc::kLeft;
using pc::kPgDn;
using pc::kPgUp;
using pc::kRight;
using pc::kShiftTab;
using pc::kUp;

// CSI number ~: the editing block and the function keys (1 and 4 are the
// vt220's Find and Select, where Home and End sit).
struct NumberedKey {
  int number;
  PcForms forms;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, kHome},        {2, kIns},          {3, kDel},          {4, kEnd},
    {5, kPgUp},        {6, kPgDn},         {7, kHome},         {8, kEnd},
    {11, Function(1)}, {12, Function(2)},  {13, Function(3)},  {14, Function(4)},
    {15, Function(5)}, {17, Function(6)},  {18, Function(7)},  {19, Function(8)},
    {20, Function(9)}, {21, Function(10)}, {23, Function(11)}, {24, Function(12)},
};

// CSI 1 ; modifiers letter, and SS3 letter. CSI takes F1..F4 only with
// modifiers, as xterm sends them; without, they come as SS3. SS3 also
// brings the keypad in application mode: its keys as the PC's keypad gives
// them with NumLock off, and the operators as the characters they type.
struct LetterKey {
  char final;
  bool csi, ss3;
  PcForms forms;
  char character = 0;  // a key that types this instead
};
constexpr LetterKey kLetterKeys[] = {
    {'A', true, true, kUp},         {'B', true, true, kDown},       {'C', true, true, kRight},
    {'D', true, true, kLeft},       {'E', true, true, kCenter},     {'F', true, true, kEnd},
    {'H', true, true, kHome},       {'P', true, true, Function(1)}, {'Q', true, true, Function(2)},
    {'R', true, true, Function(3)}, {'S', true, true, Function(4)}, {'Z', true, false, kShiftTab},
    {'p', false, true, kIns},       {'q', false, true, kEnd},       {'r', false, true, kDown},
    {'s', false, true, kPgDn},      {'t', false, true, kLeft},      {'u', false, true, kCenter},
    {'v', false, true, kRight},     {'w', false, true, kHome},      {'x', false, true, kUp},
    {'y', false, true, kPgUp},      {'n', false, true, kDel},       {'M', false, true, {}, '\r'},
    {'j', false, true, {}, '*'},    {'k', false, true, {}, '+'},    {'l', false, true, {}, ','},
    {'m', false, true, {}, '-'},    {'o', false, true, {}, '/'},    {'X', false, true, {}, '='},
};

// The numbers of a parameter string "a" or "a;b"; an empty field is the
// default of 1. Nothing for any other shape (private markers, sub-fields).
struct Parameters {
  int count = 0;
  int values[2] = {1, 1};
};
std::optional<Parameters> ParseParameters(std::string_view text) {
  Parameters parsed;
  if (text.empty()) return parsed;
  for (;;) {
    if (parsed.count == 2) return std::nullopt;
    std::size_t end = text.find(';');
    std::string_view field = text.substr(0, end);
    if (!field.empty()) {
      const char* last = field.data() + field.size();
      auto [stop, error] = std::from_chars(field.data(), last, parsed.values[parsed.count]);
      if (error != std::errc{} || stop != last) return std::nullopt;
    }
    ++parsed.count;
    if (end == std::string_view::npos) return parsed;
    text.remove_prefix(end + 1);
  }
}

std::optional<KeyText> FormOf(const PcForms& forms, int modifiers) {
  int held = modifiers - 1;
  if (held < 0 || held > 15) return std::nullopt;
  std::uint8_t code = forms.plain;
  if (held & (2 | 8))
    code = forms.alt;
  else if (held & 4)
    code = forms.ctrl;
  else if (held & 1)
    code = forms.shift;
  if (code == 0) return std::nullopt;
  return console::ExtendedKey(code);
}

std::optional<KeyText> NumberedSequenceKey(const Parameters& parameters) {
  if (parameters.count == 0) return std::nullopt;
  for (const NumberedKey& key : kNumberedKeys)
    if (key.number == parameters.values[0]) return FormOf(key.forms, parameters.values[1]);
  return std::nullopt;
}

// CSI letters carry the modifiers as "1;m"; SS3 letters, in the terminals
// that send them with modifiers at all, as "m" alone.
std::optional<KeyText> LetterSequenceKey(char introducer, const Parameters& parameters,
                                         char final) {
  bool csi = introducer == '[';
  int modifiers = 1;
  if (parameters.count == 2 && parameters.values[0] == 1)
    modifiers = parameters.values[1];
  else if (!csi && parameters.count == 1)
    modifiers = parameters.values[0];
  else if (parameters.count != 0)
    return std::nullopt;
  for (const LetterKey& key : kLetterKeys) {
    if (key.final != final || !(csi ? key.csi : key.ss3)) continue;
    if (key.character != 0) return KeyText(1, key.character);
    if (csi && final >= 'P' && final <= 'S' && parameters.count == 0) return std::nullopt;
    return FormOf(key.forms, modifiers);
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyText> SequenceKey(char introducer, std::string_view parameters, char final) {
  std::optional<Parameters> parsed = ParseParameters(parameters);
  if (!parsed) return std::nullopt;
  if (introducer == '[' && final == '~') return NumberedSequenceKey(*parsed);
  return LetterSequenceKey(introducer, *parsed, final);
}

}  // namespace sprintova::terminal
