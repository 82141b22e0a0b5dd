#pragma once
// A text from the log quoted inside a message or a note: a cell may hold
// line breaks, control bytes or a megabyte, and a message stays one short
// line.

#include <string>
#include <string_view>

namespace sprintova::slips {

// `text` in double quotes, control bytes shown as '?', and cut after 40
// bytes (never inside a UTF-8 sequence) with "..." after the closing quote.
std::string QuoteForMessage(std::string_view text);

// `text` in at most `columns` characters, as a line of a terminal holds
// it: cut with "..." at its end when longer. A byte that is no whole UTF-8
// character counts as one.
std::string CutToColumns(std::string_view text, std::size_t columns);

// `text` as a picture shows it: at most `most` characters, then an
// ellipsis; control bytes as blanks, and whatever is not UTF-8 as U+FFFD,
// since text is drawn only from UTF-8.
std::string TextForPicture(std::string_view text, std::size_t most);

}  // namespace sprintova::slips
