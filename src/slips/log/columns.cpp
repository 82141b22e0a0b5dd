/*
 * Turns a log's header into a LogLayout: for each recognised figure, the input column that holds
 * it and whether it is in km/h. MatchHeader drives it. It reads each cell through ReadHeaderName,
 * which reduces the name to one spelling and tries the table's names before the finish line's,
 * whose meaning depends on the track; it then checks that the columns found make up a pair to
 * estimate from. Elsewhere a recognised column is passed as its index in kRecognisedColumns, which
 * the pair, unit and estimate lookups share. Nothing is kept between calls, and a header that
 * cannot be used comes back as a Failure worded by the helpers at the top.
 */
#include "slips/log/columns.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "engine/extended.hpp"
#include "engine/strip_marks.hpp"
#include "slips/quote_text.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

namespace {

// ASCII letters only and no locale, so the bytes of a UTF-8 name pass through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `cell` is lowered, so `name` must be given in lower case. An empty name matches nothing,
// not even an empty cell.
bool SameName(std::string_view cell, std::string_view name) {
  if (name.empty() || cell.size() != name.size()) return false;
  for (std::size_t i = 0; i < cell.size(); ++i)
    if (Lower(cell[i]) != name[i]) return false;
  return true;
}

// A name as it is matched: in lower case, without blanks or underscores,
// so that "Eighth_ET", "1/8 ET" and "1/8et" are one name.
std::string Normalised(std::string_view name) {
  std::string normal;
  for (char c : name)
    if (!IsBlank(c) && c != '_') normal += Lower(c);
  return normal;
}

// The same with a km/h word in place of "mph", and whether there was one.
std::string WithoutKmh(std::string normal, bool& kmh) {
  kmh = false;
  // The first word of kKmhWords found anywhere in the name wins, and only its first occurrence is
  // replaced, so a word that contains another must stand before it in the table. "1/8 km/h"
  // arrives as "1/8km/h", has the word at 3 and leaves as "1/8mph", which the names in mph then
  // match.
  for (std::string_view word : kKmhWords) {
    const std::string lowered = Normalised(word);
    const std::size_t at = normal.find(lowered);
    if (at == std::string::npos) continue;
    kmh = true;
    return normal.replace(at, lowered.size(), "mph");
  }
  return normal;
}

// `normal` must have been through Normalised already; the table's own names are normalised here,
// so they can be spelt for reading. Empty aliases are skipped, or a blank header cell, which
// normalises to "", would name a column.
bool Names(const RecognisedColumn& column, const std::string& normal) {
  if (normal == Normalised(column.key)) return true;
  for (std::string_view alias : column.aliases)
    if (!alias.empty() && normal == Normalised(alias)) return true;
  return false;
}

template <std::size_t N>
bool IsOneOf(const std::string& normal, const std::string_view (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names),
                     [&](std::string_view name) { return normal == Normalised(name); });
}

// The recognised column of the finish line's time or speed; none for the
// speed at 1000 ft.
std::optional<std::size_t> FinishLineColumn(Track track, Measure measure) {
  // The index is the same one that a column named for the distance gets. On an eighth-mile track a
  // finish time and a 660 ft time are therefore one figure, and a header with both is refused by
  // MatchHeader as a duplicate.
  const std::int16_t feet = track == Track::Quarter ? 1320 : track == Track::Eighth ? 660 : 1000;
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (kRecognisedColumns[i].measure == measure && kRecognisedColumns[i].feet == feet) return i;
  return std::nullopt;
}

// Columns count from 0 in the code and from 1 in messages.
std::string Describe(std::size_t inputColumn, std::string_view header) {
  return "column " + std::to_string(inputColumn + 1) + " " + QuoteForMessage(header);
}

// The header's first cells, quoted: what the program found there.
std::string Found(const RecordCells& header) {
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
  // Without this, a cell that is a recognised name as it stands would count as split by a
  // delimiter it does not hold.
  if (cell.find(delimiter) == std::string_view::npos) return false;
  // "Date;60ft" at ';' tries "Date", drops five characters and then finds "60ft". In the last
  // piece `end` is npos, so substr takes all that is left before the loop gives up.
  for (;;) {
    const std::size_t end = cell.find(delimiter);
    if (RecognisedIndex(cell.substr(0, end))) return true;
    if (end == std::string_view::npos) return false;
    cell.remove_prefix(end + 1);
  }
}

// A common delimiter that the header's cells hold and that, splitting them,
// would bring out a recognised column.
std::optional<DelimiterWord> DelimiterInside(const RecordCells& header) {
  // Delimiters outside, cells inside: the table's order decides, so a semicolon that works in the
  // last cell is suggested before a comma that works in the first.
  for (const DelimiterWord& word : kCommonDelimiters)
    for (std::string_view cell : header)
      if (SplitNamesAColumn(cell, word.delimiter)) return word;
  return std::nullopt;
}

std::string NoRecognisedColumn(const RecordCells& header) {
  std::string message =
      "the header names no column the program reads (found " + Found(header) + ")";
  if (const std::optional<DelimiterWord> inside = DelimiterInside(header))
    return message + "; it holds " + std::string(inside->name) + ": try " +
           std::string(inside->option);
  return message + "; name the times 60ft, 330ft, 660ft, 1000ft, 1320ft and the trap speeds " +
         "660mph, 1320mph (other names: --columns)";
}

bool NamesAnyColumn(const RecordCells& header) {
  return std::any_of(header.begin(), header.end(),
                     [](std::string_view cell) { return RecognisedIndex(cell).has_value(); });
}

// A header's failures are told at its line.
process::Failure AtTheHeader(std::string message) { return {std::move(message), {}, 1}; }

std::string Key(std::size_t recognised) { return std::string(kRecognisedColumns[recognised].key); }

std::string NoPair(const LogLayout& layout, const LogPair* fixedPair) {
  std::vector<std::string> has;
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (layout.inputColumn[i]) has.push_back(Key(i));
  // A pair asked for with --pair is judged alone, and the message names just the columns it lacks.
  // Without one, the message sets what the header has against the pairs that would be tried, in
  // their order.
  if (fixedPair != nullptr) {
    const std::array<std::size_t, 2> columns = ColumnsOfPair(*fixedPair);
    std::vector<std::string> lacks;
    for (std::size_t column : columns)
      if (!layout.inputColumn[column]) lacks.push_back(Key(column));
    return "--pair " + PairName(*fixedPair) + " needs the columns " + Key(columns[0]) + " and " +
           Key(columns[1]) + ", and the header has no " + Listed(lacks, " or ");
  }
  std::vector<std::string> pairs;
  for (const LogPair* pair : AutoPairOrder()) {
    const std::array<std::size_t, 2> columns = ColumnsOfPair(*pair);
    pairs.push_back(Key(columns[0]) + " with " + Key(columns[1]));
  }
  return "the header has " + Listed(has) + ", and no two figures of one pair to estimate from (" +
         Listed(pairs, " or ") + ")";
}

}  // namespace

// The carriage return counts as blank, so a cell that ends in one still matches its name.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's text and lasts no longer than it; text of blanks alone
// gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Stricter than ReadHeaderName: only the outer blanks go, so " Time of Day " is "time of day" but
// "time_of_day" is not. `name` must be in lower case, as SameName needs.
bool HeaderIs(std::string_view headerCell, std::string_view name) {
  return SameName(TrimBlanks(headerCell), name);
}

bool IsNameLikeColumn(std::string_view headerCell) {
  constexpr std::string_view kNameLikeColumns[] = {"date",   "time of day", "track", "venue",
                                                   "event",  "class",       "car",   "vehicle",
                                                   "driver", "name",        "lane",  "round"};
  return std::any_of(std::begin(kNameLikeColumns), std::end(kNameLikeColumns),
                     [&](std::string_view name) { return HeaderIs(headerCell, name); });
}

namespace {

// Gives kRecognisedCount, one past the last index, where the table has no such column.
// HasColumnsOf and NoPair index with the result unchecked, so each mark that a pair uses needs its
// column in the table.
std::size_t ColumnOf(const engine::DistanceMark& mark, Measure measure) {
  for (std::size_t i = 0; i < kRecognisedCount; ++i)
    if (kRecognisedColumns[i].measure == measure && kRecognisedColumns[i].feet == mark.feet)
      return i;
  return kRecognisedCount;
}

}  // namespace

std::size_t TimeColumnOf(const engine::DistanceMark& mark) {
  return ColumnOf(mark, Measure::ElapsedTime);
}

std::size_t TrapColumnOf(const engine::DistanceMark& mark) {
  return ColumnOf(mark, Measure::TrapSpeed);
}

// A null `times` marks a pair of the time and the trap speed at one mark; otherwise it is two
// times, the nearer first. ThroughColumnOf and MissedColumnOf rely on this order.
std::array<std::size_t, 2> ColumnsOfPair(const LogPair& pair) {
  if (pair.times == nullptr) return {TimeColumnOf(*pair.trapMark), TrapColumnOf(*pair.trapMark)};
  return {TimeColumnOf(*pair.times->nearMark), TimeColumnOf(*pair.times->farMark)};
}

// The elapsed time of a time and trap speed, or the farther of two times: 660ft for 660ft with
// 660mph, and 660ft again for 60ft with 660ft. MissedColumnOf gives the other column of the same
// pair, so the two must change together.
std::size_t ThroughColumnOf(const LogPair& pair) {
  const std::array<std::size_t, 2> columns = ColumnsOfPair(pair);
  return pair.times == nullptr ? columns[0] : columns[1];
}

std::size_t MissedColumnOf(const LogPair& pair) {
  const std::array<std::size_t, 2> columns = ColumnsOfPair(pair);
  return pair.times == nullptr ? columns[1] : columns[0];
}

bool IsColumnOfPair(const LogPair& pair, std::size_t recognised) {
  const std::array<std::size_t, 2> columns = ColumnsOfPair(pair);
  return recognised == columns[0] || recognised == columns[1];
}

float MphOfKmh(float kmh) { return engine::Store(engine::Ext(kmh) / engine::Ext(kKmPerMile)); }
float KmhOfMph(float mph) { return engine::Store(engine::Ext(mph) * engine::Ext(kKmPerMile)); }

// The leading blank belongs to the unit, so that it can be appended straight to a figure.
std::string_view UnitOf(Measure measure) { return measure == Measure::ElapsedTime ? " s" : " mph"; }

// Zero, negative, infinite and NaN figures fail; exactly 3600 s and exactly 1000 mph pass. The
// bound for a speed is in mph, so one read in km/h has to be converted first.
bool CanBeMeasured(Measure measure, float value) {
  constexpr float kLongestTime = 3600;  // s
  constexpr float kFastestTrap = 1000;  // mph
  const float most = measure == Measure::ElapsedTime ? kLongestTime : kFastestTrap;
  return std::isfinite(value) && value > 0 && value <= most;
}

// The throw is for a table row whose distance is missing from engine::kDistanceMarks, a mistake in
// the program that no log can cause.
const engine::DistanceMark& MarkOf(const RecognisedColumn& column) {
  for (const engine::DistanceMark& mark : engine::kDistanceMarks)
    if (mark.feet == column.feet) return mark;
  throw std::logic_error("a recognised column names a distance that is no strip mark");
}

// Gives a pointer to member, not a value: the caller applies it with .* to the RunEstimates it has
// at hand.
float engine::RunEstimates::*EstimateOf(const RecognisedColumn& column) {
  const engine::DistanceMark& mark = MarkOf(column);
  return column.measure == Measure::ElapsedTime ? mark.time : mark.trap;
}

std::string_view TrackName(Track track) {
  switch (track) {
    case Track::Quarter:
      return "quarter";
    case Track::Eighth:
      return "eighth";
    case Track::Thousand:
      return "1000";
  }
  return "";
}

std::string RecognisedColumnList(Track track) {
  std::string list;
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const RecognisedColumn& column = kRecognisedColumns[i];
    list += column.key;
    // The first name added follows ": " and the later ones ", ", so a key with no other names
    // stands without a colon.
    const char* separator = ": ";
    const auto add = [&](std::string_view name) {
      list += separator;
      list += name;
      separator = ", ";
    };
    for (std::string_view alias : column.aliases)
      if (!alias.empty()) add(alias);
    // An empty optional equals no index, so where the track has no finish column for a measure,
    // those names are listed nowhere.
    if (FinishLineColumn(track, Measure::ElapsedTime) == i)
      for (std::string_view name : kFinishTimeNames) add(name);
    if (FinishLineColumn(track, Measure::TrapSpeed) == i)
      for (std::string_view name : kFinishSpeedNames) add(name);
    list += '\n';
  }
  std::vector<std::string> words;
  for (std::string_view word : kKmhWords) words.emplace_back(word);
  list += "(a speed in km/h: " + Listed(words, " or ") +
          " in place of mph, as in 1/4 km/h; any case, blanks and underscores)\n";
  return list;
}

std::optional<HeaderName> ReadHeaderName(std::string_view headerCell, Track track) {
  HeaderName read;
  const std::string normal = WithoutKmh(Normalised(headerCell), read.kmh);
  std::optional<std::size_t> found;
  // The table's names go first and do not depend on the track; the finish line's names are tried
  // only when none of them fits.
  for (std::size_t i = 0; i < kRecognisedCount && !found; ++i)
    if (Names(kRecognisedColumns[i], normal)) found = i;
  if (!found && IsOneOf(normal, kFinishTimeNames))
    found = FinishLineColumn(track, Measure::ElapsedTime);
  if (!found && IsOneOf(normal, kFinishSpeedNames))
    found = FinishLineColumn(track, Measure::TrapSpeed);
  if (!found) return std::nullopt;
  // "1/8 km/h" is a speed; a time's name holds no km/h.
  if (read.kmh && kRecognisedColumns[*found].measure != Measure::TrapSpeed) return std::nullopt;
  read.recognised = *found;
  return read;
}

std::optional<std::size_t> RecognisedIndex(std::string_view headerCell, Track track) {
  const std::optional<HeaderName> read = ReadHeaderName(headerCell, track);
  if (!read) return std::nullopt;
  return read->recognised;
}

bool LooksLikeTimingFigure(std::string_view headerCell) {
  const std::string normal = Normalised(headerCell);
  // Tested before the words below, or a name such as "est 1320 mph" would be taken for a timing
  // figure because it holds "mph".
  for (std::string_view answer : {"est", "err", "fitmiss", "pair", "status", "note"})
    if (normal.starts_with(answer)) return false;
  constexpr std::string_view kWords[] = {"mph",    "km/h",    "kmh",      "kph",   "trap",
                                         "e/t",    "sixty",   "thirty",   "eighth", "quarter",
                                         "fourth", "thousand", "elapsed"};
  for (std::string_view word : kWords)
    if (normal.find(word) != std::string::npos) return true;
  // A distance: digits, then a unit of length or none ("100m", "1/16", "60fttime").
  std::string_view rest = normal;
  // "100m" has its first other character at 3, leaving "m"; "1/16" has none, leaving nothing. "2nd
  // driver" leaves "nddriver", which starts with no unit. An empty name, or one of only dots and
  // slashes, holds no digit and is turned away here.
  const std::size_t digits = rest.find_first_not_of("0123456789./");
  if (digits == 0 || rest.find_first_of("0123456789") == std::string_view::npos) return false;
  rest.remove_prefix(digits == std::string_view::npos ? rest.size() : digits);
  // A unit need only begin what is left, so "fttime" passes. Every string starts with "", so the
  // empty unit counts only when nothing is left.
  for (std::string_view unit : {"ft", "feet", "'", "m", "mi", "mile", "et", ""})
    if (rest.starts_with(unit) && (unit.empty() ? rest.empty() : true)) return true;
  return false;
}

bool HasColumnsOf(const LogLayout& layout, const LogPair& pair) {
  const std::array<std::size_t, 2> columns = ColumnsOfPair(pair);
  return layout.inputColumn[columns[0]] && layout.inputColumn[columns[1]];
}

// The sense is inverted: nullopt means that the header is usable so far, and a value is the
// failure to report.
std::optional<process::Failure> HeaderNamingNoColumn(const RecordCells& header) {
  if (NamesAnyColumn(header)) return std::nullopt;
  return AtTheHeader(NoRecognisedColumn(header));
}

// A null `fixedPair` accepts a header with the columns of any pair. Warnings travel in the layout,
// so a header that fails reports its failure alone.
process::Result<LogLayout> MatchHeader(RecordCells header,
                                       const LogPair* fixedPair, Track track) {
  LogLayout layout;
  for (std::size_t column = 0; column < header.size(); ++column) {
    const std::optional<HeaderName> name = ReadHeaderName(header[column], track);
    if (!name) {
      if (LooksLikeTimingFigure(header[column]))
        layout.warnings.push_back(Describe(column, header[column]) +
                                  " looks like a timing figure but names none the program "
                                  "reads (--columns lists them); its cells are carried through");
      continue;
    }
    const std::optional<std::size_t> recognised = name->recognised;
    // The unit is kept beside the figure, not as a column of its own, so a speed given once in mph
    // and once in km/h fills one slot twice and is refused below.
    layout.inKmh[*recognised] = name->kmh;
    std::optional<std::size_t>& slot = layout.inputColumn[*recognised];
    // Two columns for one figure leave no way to tell which the racer meant.
    if (slot)
      return AtTheHeader(Describe(*slot, header[*slot]) + " and " +
                         Describe(column, header[column]) + " both give " +
                         std::string(kRecognisedColumns[*recognised].key));
    slot = column;
  }
  // Asked before the pairs are, so that a header read with the wrong delimiter gets the hint about
  // the delimiter and not a complaint about a missing pair.
  if (std::optional<process::Failure> unread = HeaderNamingNoColumn(header)) return *unread;
  const bool usable =
      fixedPair != nullptr
          ? HasColumnsOf(layout, *fixedPair)
          : std::any_of(LogPairs().begin(), LogPairs().end(),
                        [&](const LogPair& pair) { return HasColumnsOf(layout, pair); });
  if (!usable) return AtTheHeader(NoPair(layout, fixedPair));
  // Moved last, since the checks and messages above still read the cells.
  layout.header = std::move(header);
  return layout;
}

}  // namespace sprintova::slips
