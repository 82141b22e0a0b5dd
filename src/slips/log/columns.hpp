#pragma once
// The columns of a log that the program reads, listed once: the elapsed
// times and trap speeds a time slip prints, each with the names a racer
// would give its column, the figure an estimate of it is compared with, and
// where the dialogue's entered times keep it.

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_state.hpp"
#include "process/failure.hpp"
#include "slips/log/csv_records.hpp"
#include "engine/timing_pairs.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

enum class Measure { ElapsedTime, TrapSpeed };

// Where the log's finish line is, which a bare ET, E/T, MPH or trap names:
// the 1/4 mile, the 1/8 mile, or 1000 ft (the nitro cars' races, whose
// speed there is no trap the program reads).
enum class Track { Quarter, Eighth, Thousand };

// As --track names them: "quarter", "eighth", "1000".
std::string_view TrackName(Track track);


// " s" or " mph", after a value in a note.
std::string_view UnitOf(Measure measure);

// The speeds of the answer: mph, or with --units metric km/h.
enum class Units { Imperial, Metric };

// A speed in km/h as mph, and back: a mile is 1.609344 km.
inline constexpr float kKmPerMile = 1.609344f;
float MphOfKmh(float kmh);
float KmhOfMph(float mph);

// Whether a value can have been measured on a strip: a finite number above
// 0, and for an elapsed time at most an hour, for a trap speed at most
// 1,000 mph, more than anything has reached on land. Anything else is a
// slip's blank written as 0, or a typing slip, and comparing an estimate
// with it says nothing about the estimate.
bool CanBeMeasured(Measure measure, float value);

struct RecognisedColumn {
  std::string_view key;  // the canonical name, also that of its err_ column
  Measure measure;
  std::int16_t feet;  // the strip mark the value belongs to
  // The other names a header may give it, as racers, slips and timing
  // systems write them, and the metre marks that equal it (201 m is the
  // 1/8 mile; 100 m is no mark). Matched like the key, without regard to
  // case, blanks or underscores (HeaderName).
  std::array<std::string_view, 14> aliases;
};

inline constexpr RecognisedColumn kRecognisedColumns[] = {
    {"60ft", Measure::ElapsedTime, 60, {"60", "60'", "60 feet", "Sixty", "18.29 m"}},
    {"330ft",
     Measure::ElapsedTime,
     330,
     {"330", "330'", "330 feet", "ThreeThirty", "100.58 m"}},
    {"660ft",
     Measure::ElapsedTime,
     660,
     {"660", "660'", "660 feet", "1/8", "1/8 mile", "1/8 mi", "1/8 ET", "1/8 E/T",
      "eighth", "eighth mile", "Eighth_ET", "201 m"}},
    {"1000ft",
     Measure::ElapsedTime,
     1000,
     {"1000", "1000'", "1000 feet", "Thousand", "304.8 m"}},
    {"1320ft",
     Measure::ElapsedTime,
     1320,
     {"1320", "1320'", "1320 feet", "1/4", "1/4 mile", "1/4 mi", "1/4 ET", "1/4 E/T",
      "quarter", "quarter mile", "quarter ET", "Fourth_ET", "402 m"}},
    {"660mph",
     Measure::TrapSpeed,
     660,
     {"660' mph", "660 ft mph", "1/8 mph", "1/8 mile mph", "1/8 trap", "eighth trap", "Eighth_MPH", "201 m mph"}},
    {"1320mph",
     Measure::TrapSpeed,
     1320,
     {"1320' mph", "1320 ft mph", "1/4 mph", "1/4 mile mph", "1/4 trap",
      "quarter mph", "quarter trap", "Fourth_MPH", "402 m mph"}},
};
inline constexpr std::size_t kRecognisedCount = std::size(kRecognisedColumns);

// The strip mark the column's value belongs to.
const engine::DistanceMark& MarkOf(const RecognisedColumn& column);

// The estimate the column's measured value is compared with.
float engine::RunEstimates::*EstimateOf(const RecognisedColumn& column);

// The recognised column of a mark's elapsed time; kRecognisedCount for a
// mark that has none.
std::size_t TimeColumnOf(const engine::DistanceMark& mark);

// The recognised column of a mark's trap speed; kRecognisedCount for a
// mark that has none.
std::size_t TrapColumnOf(const engine::DistanceMark& mark);

// The pair's two recognised columns, in the order of its name.
std::array<std::size_t, 2> ColumnsOfPair(const LogPair& pair);

// The column that the fitted run passes through: the farther of two times,
// or the time of a time and its trap speed.
std::size_t ThroughColumnOf(const LogPair& pair);

// The column that the fit comes nearest and misses by what it leaves (the
// row's fit_miss): the nearer of two times, or the trap speed.
std::size_t MissedColumnOf(const LogPair& pair);

// Whether recognised column `recognised` holds one of the pair's two
// figures. Neither says anything of the estimate beyond the fit's own miss,
// so neither gets an err_.
bool IsColumnOfPair(const LogPair& pair, std::size_t recognised);

// The blanks around a name or a cell: spaces and tabs, and the line breaks
// that a quoted cell may hold. A cell of blanks alone holds no value.
bool IsBlank(char c);

// `text` without the blanks around it.
std::string_view TrimBlanks(std::string_view text);

// Whether a header cell names `name` (given in lower case), without regard
// to case or surrounding blanks, as the recognised columns are matched.
bool HeaderIs(std::string_view headerCell, std::string_view name);

// Whether a header cell names a column that says which pass a row is,
// rather than how it went: date, time of day, track, venue, event, class,
// car, vehicle, driver, name, lane, round.
bool IsNameLikeColumn(std::string_view headerCell);

// Every recognised column, a line each, its key first and then its other
// names, the finish line's where `track` puts it: "60ft: 60 ft, 60, 60'".
// A closing line says how km/h is named.
std::string RecognisedColumnList(Track track = Track::Quarter);

// The names of the finish line's time and speed.
inline constexpr std::string_view kFinishTimeNames[] = {"ET", "E/T"};
inline constexpr std::string_view kFinishSpeedNames[] = {"MPH", "trap"};

// A speed column's name in km/h says so: one of these in its name (in any
// case) takes the place of "mph".
inline constexpr std::string_view kKmhWords[] = {"km/h", "kmh", "kph"};

// What a header cell names: a recognised column, and whether in km/h.
struct HeaderName {
  std::size_t recognised = 0;
  bool kmh = false;
};
std::optional<HeaderName> ReadHeaderName(std::string_view headerCell,
                                         Track track = Track::Quarter);

// The recognised column that a header cell names, if any.
std::optional<std::size_t> RecognisedIndex(std::string_view headerCell,
                                           Track track = Track::Quarter);

// Whether a header cell that names no recognised column looks like a timing
// figure all the same ("100 m", "1/16 ET", "60 ft time", "speed mph"), and
// so deserves a word: a racer's column the program would drop silently.
// An answer's own columns (est_, err_, fit_miss) do not.
bool LooksLikeTimingFigure(std::string_view headerCell);

// Which input column, if any, gives each recognised column.
struct LogLayout {
  RecordCells header;  // views the log's text, which outlives it
  std::array<std::optional<std::size_t>, kRecognisedCount> inputColumn{};
  // Whether a speed column gives its speed in km/h.
  std::array<bool, kRecognisedCount> inKmh{};
  // Whether a comma in a cell is the decimal point, as where the fields are
  // separated by anything but commas ("0,512" is 0.512).
  bool decimalComma = false;
  // A line for each column that looks like a timing figure and names none.
  std::vector<std::string> warnings;
};

// Whether the layout has a column for each of the pair's two figures.
bool HasColumnsOf(const LogLayout& layout, const LogPair& pair);

// The failure, at line 1, of a header that names no recognised column: what
// it holds, and the -d that would read it where its cells hold a common
// delimiter. A log read with the wrong one often falls apart into records of
// unequal length, and its header tells why better than the first record
// that does.
std::optional<process::Failure> HeaderNamingNoColumn(const RecordCells& header);

// The layout of a header; it fails, at line 1, where the program cannot
// answer from it: where it names a recognised column twice, names none of
// them (read with the wrong delimiter, as like as not), or has no two
// figures of a pair that a row could be estimated from (of `fixedPair`, or
// with null of any pair).
process::Result<LogLayout> MatchHeader(RecordCells header,
                                       const LogPair* fixedPair = nullptr,
                                       Track track = Track::Quarter);

}  // namespace sprintova::slips
