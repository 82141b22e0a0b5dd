/*
 * Makes key texts from byte and scan codes, and writes a script as one readable line. Describe
 * walks the steps once, keeping a quoted run open across neighbouring typed keys and closing it
 * before an event or an extended key. Every piece ends with a separating space, and the last one
 * is cut off at the end.
 */
#include "key_script.hpp"

#include <cstdint>
#include <cstdio>

#include "console/line_editor.hpp"

namespace sprintova::fuzz {

namespace {

const char* ScanName(int code) {
  switch (code) {
    case 71: return "Home";
    case 72: return "Up";
    case 73: return "PgUp";
    case 75: return "Left";
    case 77: return "Right";
    case 79: return "End";
    case 80: return "Down";
    case 81: return "PgDn";
    case 82: return "Ins";
    case 83: return "Del";
    case 115: return "^Left";
    case 116: return "^Right";
    case 117: return "^End";
    case 118: return "^PgDn";
    case 119: return "^Home";
    case 133: return "F11";
    case 134: return "F12";
    default: return nullptr;
  }
}

}  // namespace

KeyText Byte(int b) { return KeyText(1, static_cast<char>(b)); }
KeyText Extended(int scanCode) { return console::ExtendedKey(static_cast<std::uint8_t>(scanCode)); }

std::string Describe(const Script& script) {
  std::string out;
  bool inRun = false;
  auto closeRun = [&] {
    if (inRun) out += "\" ";
    inRun = false;
  };
  for (const Step& step : script) {
    if (step.kind == Step::Kind::Break) {
      closeRun();
      out += "<Break> ";
      continue;
    }
    if (step.kind == Step::Kind::TypedLater) {
      closeRun();
      out += "<TypedLater> ";
      continue;
    }
    const KeyText& key = step.key;
    // The size counts as well as the zero: a lone zero byte is a typed key and appears in the run
    // as \x00.
    if (key.size() == 2 && key[0] == '\0') {
      closeRun();
      int code = static_cast<std::uint8_t>(key[1]);
      char name[24];
      // The table comes first; then 59..68 become F1..F10 (60 gives <F2>), and other codes show
      // their number, as in <0;16>.
      if (const char* known = ScanName(code))
        std::snprintf(name, sizeof name, "<%s> ", known);
      else if (code >= 59 && code <= 68)
        std::snprintf(name, sizeof name, "<F%d> ", code - 58);
      else
        std::snprintf(name, sizeof name, "<0;%d> ", code);
      out += name;
      continue;
    }
    if (!inRun) out += '"';
    inRun = true;
    for (char c : key) {
      // Where char is signed, a byte such as 0xC8 would be negative and print as more than two hex
      // digits.
      auto b = static_cast<std::uint8_t>(c);
      if (b == '\r') {
        out += "\\r";
      } else if (b == '"' || b == '\\') {
        out += '\\';
        out += c;
      } else if (b >= 32 && b < 127) {
        out += c;
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
      }
    }
  }
  closeRun();
  // The space cut here is a separator: a typed space would still have its closing quote after it.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace sprintova::fuzz
