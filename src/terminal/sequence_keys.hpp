#pragma once
// What the control sequences of keys mean, in the scheme xterm made common
// and most terminals follow: CSI (ESC [) or SS3 (ESC O), parameters, and a
// final byte that names the key: "~" after the key's number (ESC [ 5 ~ is
// PgUp), or a letter (ESC [ A is Up, ESC O P is F1). A second parameter is
// 1 plus the modifiers held, Shift 1, Alt 2, Ctrl 4 and Meta 8:
// ESC [ 1 ; 5 D is Ctrl+Left.
//
// The PC gives each key at most four forms, and a key held with several
// modifiers takes the form of the strongest, as its keyboard did: Alt (or
// Meta), then Ctrl, then Shift. Shift on a cursor or editing key reads as
// the key alone.

#include <optional>
#include <string_view>

#include "console/keys.hpp"

namespace sprintova::terminal {

// The PC key of a whole sequence: `introducer` is '[' (CSI) or 'O' (SS3),
// `parameters` the bytes between it and `final`. Nothing for a sequence of
// a key the PC has no code for, or of no key at all.
std::optional<console::KeyText> SequenceKey(char introducer, std::string_view parameters,
                                            char final);

}  // namespace sprintova::terminal
