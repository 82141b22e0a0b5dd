#pragma once
// A text from the log quoted inside a message or a note: a cell may hold
// line breaks, control bytes or a megabyte, and a message stays one short
// line. And the counts and lists of items that messages give, in one way
// for every message.

#include <string>
#include <string_view>
#include <vector>

namespace sprintova::slips {

// `text` in double quotes, shown by the one rule of process::VisibleText,
// and cut after 40 bytes (never inside a UTF-8 sequence) with "..." after
// the closing quote.
std::string QuoteForMessage(std::string_view text);

// "1 row", "2 rows": a count and the word it takes.
std::string Counted(std::size_t n, const char* one, const char* many);

// "a", "a and b", "a, b and c"; `lastJoin` between the last two (" or ").
std::string Listed(const std::vector<std::string>& items, std::string_view lastJoin = " and ");

// `text` in at most `columns` columns of a terminal, as a line of it holds
// it: cut with "..." at its end when wider. A wide (CJK) character takes
// two, a combining one none, and a byte that is no whole UTF-8 character
// one.
std::string CutToColumns(std::string_view text, std::size_t columns);

// How many columns `text` takes on a terminal line, as CutToColumns counts
// them.
std::size_t ColumnsOf(std::string_view text);

// A log's cell as one line of a terminal shows it: by the one rule for
// outside text (process::VisibleText), cut to `columns` as CutToColumns cuts.
std::string CellForLine(std::string_view cell, std::size_t columns);

// `text` as a picture shows it: at most `most` characters, then an
// ellipsis; control bytes as blanks, and whatever is not UTF-8 as U+FFFD,
// since text is drawn only from UTF-8.
std::string TextForPicture(std::string_view text, std::size_t most);

}  // namespace sprintova::slips
