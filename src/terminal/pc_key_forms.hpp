#pragma once
// The forms of the PC's cursor, editing and function keys: the scan code of
// each alone and with Shift, Ctrl and Alt, as the keyboard gave them. Shift
// on a cursor or editing key is the key alone; 0 where the PC has no such
// key.

#include <cstdint>

#include "console/keys.hpp"

namespace sprintova::terminal {

struct PcForms {
  std::uint8_t plain, shift, ctrl, alt;
};

namespace pc {

namespace scan = console::scan;

constexpr PcForms CursorKey(std::uint8_t plain, std::uint8_t ctrl, std::uint8_t alt) {
  return {plain, plain, ctrl, alt};
}
constexpr PcForms Function(int number) {
  using scan::FunctionKey;
  using scan::Modifier;
  return {FunctionKey(number), FunctionKey(number, Modifier::Shift),
          FunctionKey(number, Modifier::Ctrl), FunctionKey(number, Modifier::Alt)};
}

inline constexpr PcForms kUp = CursorKey(scan::kUp, scan::kCtrlUp, scan::kAltUp);
inline constexpr PcForms kDown = CursorKey(scan::kDown, scan::kCtrlDown, scan::kAltDown);
inline constexpr PcForms kLeft = CursorKey(scan::kLeft, scan::kCtrlLeft, scan::kAltLeft);
inline constexpr PcForms kRight = CursorKey(scan::kRight, scan::kCtrlRight, scan::kAltRight);
inline constexpr PcForms kHome = CursorKey(scan::kHome, scan::kCtrlHome, scan::kAltHome);
inline constexpr PcForms kEnd = CursorKey(scan::kEnd, scan::kCtrlEnd, scan::kAltEnd);
inline constexpr PcForms kPgUp = CursorKey(scan::kPgUp, scan::kCtrlPgUp, scan::kAltPgUp);
inline constexpr PcForms kPgDn = CursorKey(scan::kPgDn, scan::kCtrlPgDn, scan::kAltPgDn);
inline constexpr PcForms kIns = CursorKey(scan::kIns, scan::kCtrlIns, scan::kAltIns);
inline constexpr PcForms kDel = CursorKey(scan::kDel, scan::kCtrlDel, scan::kAltDel);
inline constexpr PcForms kCenter = CursorKey(scan::kCenter, scan::kCtrlCenter, 0);
inline constexpr PcForms kShiftTab = {scan::kShiftTab, scan::kShiftTab, 0, 0};

// Every key above and F1..F12, for finding the key a scan code belongs to.
inline constexpr PcForms kEveryKey[] = {
    kUp,         kDown,       kLeft,       kRight,       kHome,        kEnd,
    kPgUp,       kPgDn,       kIns,        kDel,         kCenter,      kShiftTab,
    Function(1), Function(2), Function(3), Function(4),  Function(5),  Function(6),
    Function(7), Function(8), Function(9), Function(10), Function(11), Function(12),
};

}  // namespace pc
}  // namespace sprintova::terminal
