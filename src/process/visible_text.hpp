#pragma once
// The one rule by which both programs show a text that came from outside
// (a file's name, an option's value, a cell of a log) where a person reads
// it: in a message, a note, a table on a terminal. Whatever could move the
// cursor, retitle a window, turn the text's direction round or break the
// message's one line is shown as an escape instead:
//   - the C0 controls and DEL: \n, \r, \t, else \xHH;
//   - the C1 controls, written as UTF-8: \u0080 to \u009f;
//   - the bidirectional controls U+202A to U+202E and U+2066 to U+2069;
//   - each byte that is no part of a well-formed UTF-8 character: \xHH.
// Every other character, ASCII or not, stands as it is.

#include <string>
#include <string_view>

namespace sprintova::process {

std::string VisibleText(std::string_view text);

// True when VisibleText would change `text`. Allocates nothing.
bool NeedsEscapes(std::string_view text);

}  // namespace sprintova::process
