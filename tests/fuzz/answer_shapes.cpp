#include "answer_shapes.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "console/line_editor.hpp"
#include "walk_keys.hpp"

namespace sprintova::fuzz {

namespace {

namespace scan = console::scan;

// Blanks before and after, typed as spaces or with Tab, up to a line that
// wraps over several rows.
void TypePadded(ScriptWriter& w, const std::string& text) {
  int room = 255 - static_cast<int>(text.size());
  int wide = w.dice.Percent(25) ? 200 : 12;
  int before = room > 0 ? w.dice.Between(0, std::min(room, wide)) : 0;
  int after = room - before > 0 ? w.dice.Between(0, std::min(room - before, wide / 2)) : 0;
  auto pad = [&](int n) {
    while (n > 0) {
      if (w.dice.Percent(20) && n >= 8) {
        std::size_t length = w.model.lineLength();
        w.Push(Byte(9));
        n -= static_cast<int>(w.model.lineLength() - length);
        if (w.model.lineLength() == length) break;
      } else {
        w.Push(Byte(' '));
        --n;
      }
    }
  };
  pad(before);
  w.Type(text);
  pad(after);
  if (w.dice.Percent(30)) w.Push(w.dice.Percent(50) ? Extended(scan::kHome) : Byte(11));
}

// Typos put right: a stray byte taken back with Backspace, a byte in the
// middle deleted with Del, the text typed in insert mode from the front.
void TypeWithCorrections(ScriptWriter& w, const std::string& text) {
  switch (w.dice.Below(4)) {
    case 0:
      for (char c : text) {
        if (w.dice.Percent(30)) {
          w.Type(std::string(1, LineByte(w.dice)));
          w.Push(Byte(8));
        }
        w.Type(std::string(1, c));
      }
      break;
    case 1: {
      int junk = w.dice.Between(1, 6);
      for (int n = 0; n < junk; ++n) w.Type(std::string(1, LineByte(w.dice)));
      w.Push(Extended(scan::kHome));
      for (int n = 0; n < junk; ++n) w.Push(Extended(scan::kDel));
      w.Type(text);
      break;
    }
    case 2: {
      // Typed back to front in insert mode: each byte goes in at the front.
      w.Type(std::string(1, 'x'));
      w.Push(Extended(scan::kHome));
      w.Push(w.dice.Percent(50) ? Extended(scan::kIns) : Byte(18));
      for (auto it = text.rbegin(); it != text.rend(); ++it) {
        w.Type(std::string(1, *it));
        w.Push(Extended(scan::kLeft));
      }
      w.Push(Extended(scan::kEnd));
      w.Push(Byte(8));
      break;
    }
    default:
      w.Type(text);
      w.Type(std::string(static_cast<std::size_t>(w.dice.Between(1, 20)), 'z'));
      for (int n = static_cast<int>(text.size()); n > 0; --n) w.Push(Byte(29));
      if (w.dice.Percent(50))
        w.Push(Byte(5));
      else
        w.Push(Extended(scan::kCtrlEnd));
      break;
  }
}

// The text with keys of every kind mixed in, Enter among them.
void TypeMangled(ScriptWriter& w, const std::string& text) {
  for (char c : text) {
    while (w.dice.Percent(40)) w.Push(AnyKey(w.dice, w.dice.Percent(10)));
    w.Type(std::string(1, c));
  }
  for (int n = w.dice.Between(0, 6); n > 0; --n) w.Push(AnyKey(w.dice, w.dice.Percent(10)));
}

// More bytes than a line holds: the bell past 255.
void LongLine(ScriptWriter& w) {
  for (int n = w.dice.Between(256, 340); n > 0; --n) w.Type(std::string(1, LineByte(w.dice)));
}

// Tab on a full (or nearly full) line.
void TabAtFullLine(ScriptWriter& w) {
  int fill = w.dice.Percent(60) ? 255 : w.dice.Between(240, 254);
  for (int n = 0; n < fill; ++n) w.Type(std::string(1, LineByte(w.dice)));
  if (w.dice.Percent(30)) {
    w.Push(Extended(scan::kHome));
    w.Push(w.dice.Percent(50) ? Extended(scan::kIns) : Byte(18));
    w.Push(Extended(scan::kEnd));
  }
  for (int n = w.dice.Between(1, 3); n > 0; --n) w.Push(Byte(9));
}

// A line over several rows, edited all over: words, Home, End, Del,
// Backspace, insert mode, erase to the end.
void WrappedEdits(ScriptWriter& w) {
  Dice& dice = w.dice;
  for (int n = dice.Between(60, 255); n > 0; --n) w.Type(std::string(1, LineByte(dice)));
  for (int n = dice.Between(5, 40); n > 0; --n) {
    std::uint64_t roll = dice.Below(14);
    switch (roll) {
      case 0: w.Push(dice.Percent(50) ? Extended(scan::kHome) : Byte(11)); break;
      case 1: w.Push(dice.Percent(50) ? Extended(scan::kEnd) : Byte(14)); break;
      case 2: w.Push(dice.Percent(50) ? Extended(scan::kCtrlLeft) : Byte(2)); break;
      case 3: w.Push(dice.Percent(50) ? Extended(scan::kCtrlRight) : Byte(6)); break;
      case 4: w.Push(dice.Percent(50) ? Extended(scan::kLeft) : Byte(29)); break;
      case 5: w.Push(dice.Percent(50) ? Extended(scan::kRight) : Byte(28)); break;
      case 6: w.Push(Extended(scan::kDel)); break;
      case 7: w.Push(Byte(8)); break;
      case 8: w.Push(dice.Percent(50) ? Extended(scan::kIns) : Byte(18)); break;
      case 9: w.Push(Byte(9)); break;
      case 10: w.Push(dice.Percent(80) ? Extended(scan::kCtrlEnd) : Byte(5)); break;
      case 11: w.Push(QuietKey(dice)); break;
      default: w.Type(std::string(1, LineByte(dice))); break;
    }
  }
}

}  // namespace

void Answer(ScriptWriter& w, const std::string& text) {
  std::uint64_t roll = w.dice.Below(100);
  if (roll < 50) {
    w.Type(text);
  } else if (roll < 62) {
    TypePadded(w, text);
  } else if (roll < 72) {
    for (int n = w.dice.Between(1, 12); n > 0; --n) w.Push(AnyKey(w.dice, false));
    w.Erase();
    w.Type(text);
  } else if (roll < 80) {
    w.Type(text);
    for (int n = w.dice.Between(1, 8); n > 0; --n) w.Push(QuietKey(w.dice));
  } else if (roll < 88) {
    TypeWithCorrections(w, text);
  } else if (roll < 94) {
    TypeMangled(w, text);
  } else if (roll < 96) {
    LongLine(w);
    if (w.dice.Percent(60)) {
      w.Erase();
      w.Type(text);
    }
  } else if (roll < 98) {
    TabAtFullLine(w);
    if (w.dice.Percent(60)) {
      w.Erase();
      w.Type(text);
    }
  } else {
    WrappedEdits(w);
    if (w.dice.Percent(70)) {
      w.Erase();
      w.Type(text);
    }
  }
  w.Enter();
}

}  // namespace sprintova::fuzz
