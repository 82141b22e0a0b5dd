/*
 * Builds the text of one log from draws on a single Dice started from the seed. MakeRandomLog
 * picks the kind; WellFormedLog lays out the columns with ColumnKinds, fills header and cells by
 * what each column is, and passes every field through AppendField for its quotes, while Mangle
 * then damages a finished text. Every choice uses up draws, so adding, removing or moving one
 * changes the logs that existing seeds stand for.
 */
#include "random_log.hpp"

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

#include "fuzz/dice.hpp"
#include "slips/log/columns.hpp"

namespace sprintova::slips_fuzz {

namespace {

using fuzz::Dice;
using slips::kRecognisedColumns;
using slips::kRecognisedCount;

// Bytes that mean something to a CSV reader, or to nobody.
constexpr char kTrickyBytes[] = {',', '"', '\n', '\r', '\0', ' ', '\t', '\xFF', '\xC3', 'x'};

// Half the draws come from the tricky bytes, which a plain draw from 256 values would seldom hit.
char RandomByte(Dice& dice) {
  if (dice.Percent(50)) return dice.Pick(kTrickyBytes);
  return static_cast<char>(dice.Below(256));
}

// The length runs from 0 to `longest`, so the text may be empty. It can hold commas, quotes and
// line ends, and needs AppendField to stay one field.
std::string RandomText(Dice& dice, std::size_t longest) {
  std::string text;
  const std::size_t length = dice.Below(longest + 1);
  for (std::size_t i = 0; i < length; ++i)
    text += dice.Percent(70) ? static_cast<char>(dice.Between('a', 'z')) : RandomByte(dice);
  return text;
}

std::string FloatText(float value) {
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the start and the end pointer
  // it returns.
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A header cell naming a recognised column: its key or an alias, in any
// case, sometimes with blanks around it.
std::string RecognisedName(Dice& dice, std::size_t column) {
  const slips::RecognisedColumn& recognised = kRecognisedColumns[column];
  std::vector<std::string_view> names{recognised.key};
  // Empty aliases are unused places in the list; taking one would give a header cell that names
  // nothing.
  for (std::string_view alias : recognised.aliases)
    if (!alias.empty()) names.push_back(alias);
  std::string name(names[dice.Below(names.size())]);
  for (char& c : name)
    if (c >= 'a' && c <= 'z' && dice.Percent(30)) c = static_cast<char>(c - 'a' + 'A');
  if (dice.Percent(10)) name = " " + name + "\t";
  return name;
}

// A time or speed a slip could print for the column, to two or three places.
std::string PlausibleValue(Dice& dice, std::size_t column) {
  // Both tables are indexed by the recognised column's number, so they keep the order of
  // kRecognisedColumns, and a new column needs an entry in each.
  static constexpr float kLow[] = {0.9f, 2.5f, 3.9f, 5.0f, 6.0f, 60.0f, 80.0f};
  static constexpr float kSpan[] = {2.2f, 6.0f, 9.0f, 12.0f, 16.0f, 140.0f, 180.0f};
  static_assert(std::size(kLow) == kRecognisedCount);
  // For column 0 a draw of 500 gives 0.9 + 2.2 * 0.5 = 2.0, written "2.00" or "2.000".
  const float value = kLow[column] + kSpan[column] * static_cast<float>(dice.Below(1000)) / 1000.0f;
  char text[32];
  std::snprintf(text, sizeof text, dice.Percent(50) ? "%.2f" : "%.3f", static_cast<double>(value));
  return text;
}

// Near misses and edges of number reading: "3.4e38" just fits a float and "1e39" does not, "1e-39"
// is below the smallest normal one, and "1,5" gets quotes from AppendField.
constexpr const char* kOddNumbers[] = {
    "",     " ",      "0",     "-0",   "+",    ".",       "1e39", "1e-39", "-1.5",
    "&H1F", "&O17",   "&777",  "1.5!", "12%",  "1.5%",    "2#",   "1 .5",  "1.5.0",
    "1,5",  "n/a",    "fast",  "1e",   "1e+",  "9e99999", "1d2",  " 6.5 ", "0.000001",
    "1e30", "3.4e38", "-3e38", "250",  "1000", "\t1.2\t", "1.5x", "--1",   "\xC2\xBD"};

std::string RecognisedCell(Dice& dice, std::size_t column) {
  // One roll is split by rising limits: 55 in 100 plausible, 10 empty, 20 odd, 8 a float of up to
  // about 1073, 6 random text and 1 huge.
  const int roll = static_cast<int>(dice.Below(100));
  if (roll < 55) return PlausibleValue(dice, column);
  if (roll < 65) return "";
  if (roll < 85) return dice.Pick(kOddNumbers);
  if (roll < 93) return FloatText(static_cast<float>(dice.Below(1u << 30)) / 1e6f);
  if (roll < 99) return RandomText(dice, 12);
  // A huge cell: a long run of digits, or of anything.
  const std::size_t length = dice.Below(1u << (dice.Percent(20) ? 20 : 14));
  return dice.Percent(50) ? std::string(length, '7') : RandomText(dice, length);
}

std::string OtherCell(Dice& dice) {
  if (dice.OneIn(200)) return RandomText(dice, 1u << 16);
  return RandomText(dice, 20);
}

void AppendField(Dice& dice, std::string& out, const std::string& cell) {
  // These characters would end the field or the record if left bare. Other cells are still quoted
  // now and then, as a reader must take both forms.
  const bool needsQuotes = cell.find_first_of(",\"\r\n") != std::string::npos;
  if (!needsQuotes && !dice.Percent(5)) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    // A quote inside a quoted field is doubled: a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Which recognised column each column is (-1 for none): each recognised
// column at most once at a random place, and now and then one twice, which
// the header check refuses.
std::vector<int> ColumnKinds(Dice& dice, std::size_t others) {
  std::vector<int> kinds(others, -1);
  for (std::size_t k = 0; k < kRecognisedCount; ++k) {
    if (!dice.Percent(60)) continue;
    // The place may be the very end, hence the + 1; each insertion moves later columns along, so
    // the order is mixed as well.
    kinds.insert(kinds.begin() + static_cast<std::ptrdiff_t>(dice.Below(kinds.size() + 1)),
                 static_cast<int>(k));
  }
  // This makes a duplicate when the drawn column is already there, and otherwise just adds it at
  // the end.
  if (dice.OneIn(20)) kinds.push_back(static_cast<int>(dice.Below(kRecognisedCount)));
  // Reached when there are no other columns and no recognised one was drawn; a log has at least
  // one column.
  if (kinds.empty()) kinds.push_back(-1);
  return kinds;
}

std::string WellFormedLog(Dice& dice, std::size_t others, std::size_t rows) {
  const std::vector<int> recognised = ColumnKinds(dice, others);
  const std::size_t columns = recognised.size();
  // Drawn once, so that the whole log uses one kind of line end.
  const char* lineEnd = dice.Percent(50) ? "\n" : "\r\n";
  std::string text = dice.OneIn(20) ? "\xEF\xBB\xBF" : "";
  for (std::size_t c = 0; c < columns; ++c) {
    if (c > 0) text += ',';
    AppendField(dice, text,
                recognised[c] >= 0 ? RecognisedName(dice, static_cast<std::size_t>(recognised[c]))
                                   : RandomText(dice, 10));
  }
  text += lineEnd;
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      if (c > 0) text += ',';
      AppendField(dice, text,
                  recognised[c] >= 0 ? RecognisedCell(dice, static_cast<std::size_t>(recognised[c]))
                                     : OtherCell(dice));
    }
    // The last row goes without its line end one time in five, to try a log that stops right after
    // a cell.
    if (r + 1 < rows || dice.Percent(80)) text += lineEnd;
    // After a last row left without its line end, this supplies that end instead of a blank line.
    if (dice.OneIn(30)) text += lineEnd;  // a blank line
  }
  return text;
}

void Mangle(Dice& dice, std::string& text) {
  const int mutations = dice.Between(1, 5);
  for (int m = 0; m < mutations; ++m) {
    // Drawn afresh for each mutation because the length changes. It may equal the size but not
    // pass it, where insert, erase and substr would throw.
    const std::size_t at = text.empty() ? 0 : dice.Below(text.size() + 1);
    switch (dice.Below(5)) {
      case 0:
        text.insert(at, 1, RandomByte(dice));
        break;
      case 1:
        text.insert(at, 1, '"');
        break;
      case 2:
        text.erase(at, dice.Below(20));
        break;
      case 3:
        // substr makes a copy, so the insertion does not read from the string it is changing. Up
        // to 199 bytes are repeated, fewer near the end.
        text.insert(at, text.substr(at, dice.Below(200)));
        break;
      default:
        // Cuts the log off at this point, which at 0 leaves it empty.
        text.resize(at);
        break;
    }
  }
}

}  // namespace

RandomLog MakeRandomLog(std::uint64_t seed) {
  Dice dice(seed);
  // Of 100 rolls, 45 give well-formed logs, 35 mangled, 10 random bytes and 10 wide ones.
  const int roll = static_cast<int>(dice.Below(100));
  if (roll < 45) return {LogKind::WellFormed, WellFormedLog(dice, dice.Below(6), dice.Below(20))};
  if (roll < 80) {
    std::string text = WellFormedLog(dice, dice.Below(6), dice.Below(20));
    Mangle(dice, text);
    // The kind tells how the text was made, not how it must be answered: a mangled log may still
    // be readable, and CheckLog judges by the text alone.
    return {LogKind::Mangled, text};
  }
  if (roll < 90) {
    std::string text;
    const std::size_t length = dice.Below(4000);
    for (std::size_t i = 0; i < length; ++i) text += RandomByte(dice);
    return {LogKind::RandomBytes, text};
  }
  // From 1000 to 5999 other columns, with few rows (1 to 3) to keep the text from growing too
  // large.
  return {LogKind::Wide, WellFormedLog(dice, dice.Below(5000) + 1000, dice.Below(3) + 1)};
}

const char* KindName(LogKind kind) {
  switch (kind) {
    case LogKind::WellFormed:
      return "well-formed";
    case LogKind::Mangled:
      return "mangled";
    case LogKind::RandomBytes:
      return "random bytes";
    case LogKind::Wide:
      return "wide";
  }
  // Reached just for a value outside the enum; without a default case, compilers can warn when a
  // new kind has no name here.
  return "";
}

}  // namespace sprintova::slips_fuzz
