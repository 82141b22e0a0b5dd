#pragma once
// One line answered in one of many ways of typing it: plainly, padded with
// blanks, after junk that is erased, with quiet keys after it, with typos put
// right, mangled with keys of every kind, or after an overlong, full or
// wrapped line that is mostly erased again. The line always ends with
// Enter; the dice choose the shape.

#include <string>

#include "script_writer.hpp"

namespace sprintova::fuzz {

void Answer(ScriptWriter& w, const std::string& text);

}  // namespace sprintova::fuzz
