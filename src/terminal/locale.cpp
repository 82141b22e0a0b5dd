/*
 * Tries locales by setting each one and then reading back its codeset, since nl_langinfo describes
 * the locale in force.
 */
#include "terminal/locale.hpp"

#include <langinfo.h>

#include <clocale>
#include <string>

namespace sprintova::terminal {

namespace {

bool LocaleIsUtf8() {
  std::string codeset = nl_langinfo(CODESET);
  for (char& c : codeset) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return codeset == "UTF-8" || codeset == "UTF8";
}

}  // namespace

bool ChooseUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") && LocaleIsUtf8()) return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name) && LocaleIsUtf8()) return true;
  // A candidate that was set above but failed the codeset check would otherwise stay in force.
  std::setlocale(LC_CTYPE, "");
  return false;
}

}  // namespace sprintova::terminal
