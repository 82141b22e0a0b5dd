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
#include <variant>
#include <vector>

#include "engine/run_state.hpp"
#include "engine/timing_pairs.hpp"

namespace sprintova::slips {

enum class Measure { ElapsedTime, TrapSpeed };

// " s" or " mph", after a value in a note.
std::string_view UnitOf(Measure measure);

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
  // The other names a header may give it, matched like the key: without
  // regard to case or surrounding blanks.
  std::array<std::string_view, 10> aliases;
};

// "et" and "mph" alone are what a slip calls the 1/4 mile figures.
inline constexpr RecognisedColumn kRecognisedColumns[] = {
    {"60ft", Measure::ElapsedTime, 60, {"60 ft", "60", "60'"}},
    {"330ft", Measure::ElapsedTime, 330, {"330 ft", "330", "330'"}},
    {"660ft",
     Measure::ElapsedTime,
     660,
     {"660 ft", "660", "1/8", "1/8 mile", "1/8 mi", "1/8 et", "eighth", "eighth mile",
      "eighth et"}},
    {"1000ft", Measure::ElapsedTime, 1000, {"1000 ft", "1000", "1000'"}},
    {"1320ft",
     Measure::ElapsedTime,
     1320,
     {"1320 ft", "1320", "1/4", "1/4 mile", "1/4 mi", "1/4 et", "quarter", "quarter mile",
      "quarter et", "et"}},
    {"660mph", Measure::TrapSpeed, 660, {"660 mph", "1/8 mph", "eighth mph", "1/8 mile mph"}},
    {"1320mph",
     Measure::TrapSpeed,
     1320,
     {"1320 mph", "1/4 mph", "quarter mph", "1/4 mile mph", "mph"}},
};
inline constexpr std::size_t kRecognisedCount = std::size(kRecognisedColumns);

// The strip mark the column's value belongs to.
const engine::DistanceMark& MarkOf(const RecognisedColumn& column);

// The estimate the column's measured value is compared with.
float engine::RunEstimates::*EstimateOf(const RecognisedColumn& column);

// The recognised column of a mark's elapsed time; kRecognisedCount for a
// mark that has none.
std::size_t TimeColumnOf(const engine::DistanceMark& mark);

// Whether recognised column `recognised` holds one of the pair's two times.
bool IsTimeOfPair(const engine::TimingPair& pair, std::size_t recognised);

// Whether it holds the pair's farther time, which the fitted model passes
// through: the one measured value whose estimate says nothing of the fit.
// The nearer time is missed by what the fit leaves.
bool IsFarTimeOfPair(const engine::TimingPair& pair, std::size_t recognised);

// The blanks around a name or a cell: spaces and tabs, and the line breaks
// that a quoted cell may hold. A cell of blanks alone holds no value.
bool IsBlank(char c);

// `text` without the blanks around it.
std::string_view TrimBlanks(std::string_view text);

// Whether a header cell names `name` (given in lower case), without regard
// to case or surrounding blanks, as the recognised columns are matched.
bool HeaderIs(std::string_view headerCell, std::string_view name);

// Every recognised column, a line each, its key first and then its other
// names: "60ft: 60 ft, 60, 60'".
std::string RecognisedColumnList();

// The recognised column that a header cell names, if any.
std::optional<std::size_t> RecognisedIndex(std::string_view headerCell);

// Which input column, if any, gives each recognised column.
struct LogLayout {
  std::vector<std::string> header;
  std::array<std::optional<std::size_t>, kRecognisedCount> inputColumn{};
};

// Whether the layout has a column for each of the pair's two times.
bool HasTimesOf(const LogLayout& layout, const engine::TimingPair& pair);

// A header the program cannot answer from: one that names a recognised
// column twice, names none of them (read with the wrong delimiter, as like
// as not), or has no two times of a pair that a row could be estimated
// from (of `fixedPair`, or with null of any pair).
struct LayoutError {
  std::string message;
};

// The error for a header that names no recognised column: what it holds,
// and the -d that would read it where its cells hold a common delimiter.
// A log read with the wrong one often falls apart into records of unequal
// length, and its header tells why better than the first record that does.
std::optional<LayoutError> HeaderNamingNoColumn(const std::vector<std::string>& header);

std::variant<LogLayout, LayoutError> MatchHeader(std::vector<std::string> header,
                                                 const engine::TimingPair* fixedPair = nullptr);

}  // namespace sprintova::slips
