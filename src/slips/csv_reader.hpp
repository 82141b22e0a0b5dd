#pragma once
// Reading a whole log as CSV (RFC 4180): a header row, then records of as
// many fields. Cells are kept byte for byte: nothing is trimmed, quotes are
// removed and doubled quotes undone. Blank lines are skipped; a leading
// UTF-8 byte order mark is dropped.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sprintova::slips {

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// What makes the text no CSV log, and the line (from 1) where it shows: for
// an unclosed quote the line on which the quoted field opens.
struct CsvError {
  std::size_t line = 0;
  std::string message;
};

std::variant<CsvTable, CsvError> ReadCsv(std::string_view text);

}  // namespace sprintova::slips
