#include "slips/log/columns.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "engine/strip_marks.hpp"
#include "slips/quote_text.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view cell, std::string_view name) {
  if (name.empty() || cell.size() != name.size()) return false;
  for (std::size_t i = 0; i < cell.size(); ++i)
    if (Lower(cell[i]) != name[i]) return false;
  return true;
}

bool Names(const RecognisedColumn& column, std::string_view cell) {
  if (SameName(cell, column.key)) return true;
  for (std::string_view alias : column.aliases)
    if (SameName(cell, alias)) return true;
  return false;
}

std::string Describe(std::size_t inputColumn, const std::string& header) {
  return "column " + std::to_string(inputColumn + 1) + " " + QuoteForMessage(header);
}

// The header's first cells, quoted: what the program found there.
std::string Found(const std::vector<std::string>& header) {
  constexpr std::size_t kShown = 4;
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < header.size() && i < kShown; ++i)
    shown.push_back(QuoteForMessage(header[i]));
  std::string found = std::to_string(header.size()) +
                      (header.size() == 1 ? " column, " : " columns, ") + Listed(shown, ", ");
  if (header.size() > kShown) found += ", ...";
  return found;
}

// The common delimiters, as -d is given them, in the order they are tried.
struct DelimiterWord {
  char delimiter;
  std::string_view name, option;
};
constexpr DelimiterWord kCommonDelimiters[] = {
    {';', "a semicolon", "-d ';'"}, {'\t', "a tab", "-d tab"}, {',', "a comma", "-d ','"}};

// Whether `cell` holds `delimiter`, and split at it, names a recognised
// column.
bool SplitNamesAColumn(std::string_view cell, char delimiter) {
  if (cell.find(delimiter) == std::string_view::npos) return false;
  for (;;) {
    const std::size_t end = cell.find(delimiter);
    if (RecognisedIndex(cell.substr(0, end))) return true;
    if (end == std::string_view::npos) return false;
    cell.remove_prefix(end + 1);
  }
}

// A common delimiter that the header's cells hold and that, splitting them,
// would bring out a recognised column.
std::optional<DelimiterWord> DelimiterInside(const std::vector<std::string>& header) {
  for (const DelimiterWord& word : kCommonDelimiters)
    for (const std::string& cell : header)
      if (SplitNamesAColumn(cell, word.delimiter)) return word;
  return std::nullopt;
}

std::string NoRecognisedColumn(const std::vector<std::string>& header) {
  std::string message =
      "the header names no column the program reads (found " + Found(header) + ")";
  if (const std::optional<DelimiterWord> inside = DelimiterInside(header))
    return message + "; it holds " + std::string(inside->name) + ": try " +
           std::string(inside->option);
  return message + "; name the times 60ft, 330ft, 660ft, 1000ft, 1320ft and the trap speeds " +
         "660mph, 1320mph (other names: --columns)";
}

bool NamesAnyColumn(const std::vector<std::string>& header) {
  return std::any_of(header.begin(), header.end(),
                     [](const std::string& cell) { return RecognisedIndex(cell).has_value(); });
}

std::string TimeKey(const engine::DistanceMark& mark) {
  return std::string(kRecognisedColumns[TimeColumnOf(mark)].key);
}

std::string NoPair(const LogLayout& layout, const engine::TimingPair* fixedPair) {
  std::vector<std::string> has;
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (layout.inputColumn[i]) has.push_back(std::string(kRecognisedColumns[i].key));
  if (fixedPair != nullptr) {
    std::vector<std::string> lacks;
    for (const engine::DistanceMark* mark : {fixedPair->nearMark, fixedPair->farMark})
      if (!layout.inputColumn[TimeColumnOf(*mark)]) lacks.push_back(TimeKey(*mark));
    return "--pair " + PairName(*fixedPair) + " needs the columns " +
           TimeKey(*fixedPair->nearMark) + " and " + TimeKey(*fixedPair->farMark) +
           ", and the header has no " + Listed(lacks, " or ");
  }
  std::vector<std::string> pairs;
  for (const engine::TimingPair& pair : engine::kTimingPairs)
    pairs.push_back(TimeKey(*pair.nearMark) + " with " + TimeKey(*pair.farMark));
  return "the header has " + Listed(has) + ", and no two times of one pair to estimate from (" +
         Listed(pairs, " or ") + ")";
}

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool HeaderIs(std::string_view headerCell, std::string_view name) {
  return SameName(TrimBlanks(headerCell), name);
}

std::size_t TimeColumnOf(const engine::DistanceMark& mark) {
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (kRecognisedColumns[i].measure == Measure::ElapsedTime &&
        kRecognisedColumns[i].feet == mark.feet)
      return i;
  return kRecognisedCount;
}

bool IsTimeOfPair(const engine::TimingPair& pair, std::size_t recognised) {
  return recognised == TimeColumnOf(*pair.nearMark) || IsFarTimeOfPair(pair, recognised);
}

bool IsFarTimeOfPair(const engine::TimingPair& pair, std::size_t recognised) {
  return recognised == TimeColumnOf(*pair.farMark);
}

std::string_view UnitOf(Measure measure) { return measure == Measure::ElapsedTime ? " s" : " mph"; }

bool CanBeMeasured(Measure measure, float value) {
  constexpr float kLongestTime = 3600;  // s
  constexpr float kFastestTrap = 1000;  // mph
  const float most = measure == Measure::ElapsedTime ? kLongestTime : kFastestTrap;
  return std::isfinite(value) && value > 0 && value <= most;
}

const engine::DistanceMark& MarkOf(const RecognisedColumn& column) {
  for (const engine::DistanceMark& mark : engine::kDistanceMarks)
    if (mark.feet == column.feet) return mark;
  throw std::logic_error("a recognised column names a distance that is no strip mark");
}

float engine::RunEstimates::*EstimateOf(const RecognisedColumn& column) {
  const engine::DistanceMark& mark = MarkOf(column);
  return column.measure == Measure::ElapsedTime ? mark.time : mark.trap;
}

std::string RecognisedColumnList() {
  std::string list;
  for (const RecognisedColumn& column : kRecognisedColumns) {
    list += column.key;
    const char* separator = ": ";
    for (std::string_view alias : column.aliases) {
      if (alias.empty()) continue;
      list += separator;
      list += alias;
      separator = ", ";
    }
    list += '\n';
  }
  return list;
}

std::optional<std::size_t> RecognisedIndex(std::string_view headerCell) {
  const std::string_view name = TrimBlanks(headerCell);
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (Names(kRecognisedColumns[i], name)) return i;
  return std::nullopt;
}

bool HasTimesOf(const LogLayout& layout, const engine::TimingPair& pair) {
  return layout.inputColumn[TimeColumnOf(*pair.nearMark)] &&
         layout.inputColumn[TimeColumnOf(*pair.farMark)];
}

std::optional<LayoutError> HeaderNamingNoColumn(const std::vector<std::string>& header) {
  if (NamesAnyColumn(header)) return std::nullopt;
  return LayoutError{NoRecognisedColumn(header)};
}

std::variant<LogLayout, LayoutError> MatchHeader(std::vector<std::string> header,
                                                 const engine::TimingPair* fixedPair) {
  LogLayout layout;
  for (std::size_t column = 0; column < header.size(); ++column) {
    const std::optional<std::size_t> recognised = RecognisedIndex(header[column]);
    if (!recognised) continue;
    std::optional<std::size_t>& slot = layout.inputColumn[*recognised];
    // Two columns for one figure leave no way to tell which the racer meant.
    if (slot)
      return LayoutError{Describe(*slot, header[*slot]) + " and " +
                         Describe(column, header[column]) + " both give " +
                         std::string(kRecognisedColumns[*recognised].key)};
    slot = column;
  }
  if (std::optional<LayoutError> unread = HeaderNamingNoColumn(header)) return *unread;
  const bool usable =
      fixedPair != nullptr
          ? HasTimesOf(layout, *fixedPair)
          : std::any_of(std::begin(engine::kTimingPairs), std::end(engine::kTimingPairs),
                        [&](const engine::TimingPair& pair) { return HasTimesOf(layout, pair); });
  if (!usable) return LayoutError{NoPair(layout, fixedPair)};
  layout.header = std::move(header);
  return layout;
}

}  // namespace sprintova::slips
