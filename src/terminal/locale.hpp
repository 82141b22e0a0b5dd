#pragma once
// The character type the terminal is spoken to in. The user's is taken when
// it is UTF-8; when it is not, C.UTF-8 is tried, since today's terminals
// speak UTF-8 even when the locale says otherwise. Only LC_CTYPE is touched,
// never the number formats.

namespace sprintova::terminal {

// Sets LC_CTYPE to the user's character type when it is UTF-8, else to the
// first UTF-8 one that the system has. True when one was found; otherwise
// the user's is left set.
bool ChooseUtf8Locale();

}  // namespace sprintova::terminal
