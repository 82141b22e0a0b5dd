/*
 * Turns a row's figures into text and names the columns that an answer adds. Speeds stay in mph
 * until InUnits converts a row; the name functions switch their suffix by the same tests,
 * IsSpeedEstimate and the TrapSpeed measure, so a change to one must reach the other or a heading
 * would give the wrong unit. AddedColumnNames gathers the names it wants and passes them through a
 * TakenNames in output order, with UntakenName numbering those that clash.
 */
#include "slips/answer/output_fields.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "engine/estimate_fields.hpp"

namespace sprintova::slips {

void AppendNumber(std::string& out, float value) {
  // Room for the longest shortest form of a single: "-1.17549435e-38".
  std::array<char, 32> text;
  const std::to_chars_result end = std::to_chars(text.data(), text.data() + text.size(), value);
  // to_chars writes no terminating zero, so the length comes from end.ptr.
  out.append(text.data(), end.ptr);
}

std::string NumberText(float value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

std::string RoundedText(double value, std::size_t decimals, bool withSign) {
  std::array<char, 64> text;
  std::snprintf(text.data(), text.size(), withSign ? "%+.*f" : "%.*f", static_cast<int>(decimals),
                value);
  std::string rounded = text.data();
  // A number whose text has no digit from 1 to 9 has rounded to zero: -0.0004 to 3 places prints
  // as "-0.000" and leaves as "0.000".
  if (rounded.find_first_of("123456789") == std::string::npos && !rounded.empty() &&
      (rounded[0] == '-' || rounded[0] == '+'))
    rounded.erase(0, 1);
  return rounded;
}

bool IsSpeedEstimate(std::size_t k) {
  const std::string_view key = engine::kEstimateFields[k].key;
  return key.ends_with("_mph") || key.ends_with("_trap");
}

const std::vector<std::string>& EstimateColumnNames(Units units) {
  const auto named = [](Units in) {
    std::vector<std::string> all;
    for (std::size_t k = 0; k < engine::kEstimateCount; ++k) {
      std::string key(engine::kEstimateFields[k].key);
      // "60ft_mph" becomes "60ft_kmh", while "660ft_trap", which names no unit, becomes
      // "660ft_trap_kmh".
      if (in == Units::Metric && IsSpeedEstimate(k))
        key = key.ends_with("_mph") ? key.substr(0, key.size() - 4) + "_kmh" : key + "_kmh";
      all.push_back("est_" + key);
    }
    all.push_back("est_ratio");
    return all;
  };
  // Both lists are built once, on the first call, so the returned reference stays good for later
  // use.
  static const std::vector<std::string> imperial = named(Units::Imperial);
  static const std::vector<std::string> metric = named(Units::Metric);
  return units == Units::Metric ? metric : imperial;
}

std::string ErrorColumnName(std::size_t recognised, Units units) {
  std::string key(kRecognisedColumns[recognised].key);
  // Three characters are cut unchecked, so a trap speed's key must end in "mph".
  if (units == Units::Metric && kRecognisedColumns[recognised].measure == Measure::TrapSpeed)
    key = key.substr(0, key.size() - 3) + "kmh";
  return "err_" + key;
}

// Works on its own copy of the row. Nothing here marks it as converted, so a second metric call
// would multiply the speeds again.
RowResult InUnits(RowResult row, Units units) {
  if (units == Units::Imperial) return row;
  for (std::size_t k = 0; k < engine::kEstimateCount; ++k)
    if (IsSpeedEstimate(k)) {
      float& figure = row.calculation.estimates.*engine::kEstimateFields[k].field;
      figure = KmhOfMph(figure);
    }
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    if (kRecognisedColumns[i].measure != Measure::TrapSpeed) continue;
    if (row.errors[i]) row.errors[i] = KmhOfMph(*row.errors[i]);
    // The reading changes along with its error, since IsLargeError takes one as a share of the
    // other and needs both in one unit.
    row.readings[i].value = KmhOfMph(row.readings[i].value);
  }
  // The miss has the unit of the pair's missed column, so a miss in seconds stays as it is.
  if (row.fitMiss && row.pair != nullptr &&
      kRecognisedColumns[MissedColumnOf(*row.pair)].measure == Measure::TrapSpeed)
    row.fitMiss = KmhOfMph(*row.fitMiss);
  return row;
}

std::vector<std::size_t> ErrorColumns(const LogLayout& layout,
                                      const LogPair* fixedPair) {
  std::vector<std::size_t> columns;
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const bool fittedTo = fixedPair != nullptr && IsColumnOfPair(*fixedPair, i);
    if (layout.inputColumn[i] && !fittedTo) columns.push_back(i);
  }
  return columns;
}

TakenNames::TakenNames(std::vector<std::string_view> given) : given_(std::move(given)) {
  std::sort(given_.begin(), given_.end());
}

bool TakenNames::Contains(std::string_view name) const {
  return std::binary_search(given_.begin(), given_.end(), name) || taken_.contains(name);
}

bool TakenNames::Take(std::string_view name) {
  if (Contains(name)) return false;
  taken_.insert(name);
  return true;
}

// The view is taken of the string in the deque, not of the argument, whose characters end with
// this call.
void TakenNames::TakeMade(std::string name) { taken_.insert(made_.emplace_back(std::move(name))); }

std::string UntakenName(TakenNames& taken, std::string_view name, std::string_view mark,
                        std::size_t first) {
  const std::string stem = std::string(name) + std::string(mark);
  TakenNames::Run& known = taken.numbered[stem];
  const bool inKnown = known.from <= first && first <= known.to;
  // A start inside the known run, or right at its end, skips to that end. With "note_2" and
  // "note_3" in the header, a first call from 2 makes "note_4" and records 2 .. 5, so the next
  // begins at 5. A start outside replaces the run.
  for (std::size_t number = inKnown ? known.to : first;; ++number) {
    std::string candidate = stem + std::to_string(number);
    if (taken.Contains(candidate)) continue;
    taken.TakeMade(candidate);
    known = {inKnown ? known.from : first, number + 1};  // first .. number are taken now
    return candidate;
  }
}

std::vector<std::string> AddedColumnNames(const RecordCells& header,
                                          const std::vector<std::size_t>& errorColumns,
                                          Units units) {
  std::vector<std::string> wanted = {"pair", "status", "note"};
  for (const std::string& name : EstimateColumnNames(units)) wanted.push_back(name);
  wanted.push_back("fit_miss");
  for (std::size_t recognised : errorColumns)
    wanted.push_back(ErrorColumnName(recognised, units));

  // Of the header, only the names that an added one or its numbered forms
  // could meet: a header of millions of columns is not copied.
  std::vector<std::string_view> near;
  for (std::string_view name : header)
    if (std::any_of(wanted.begin(), wanted.end(),
                    [&](const std::string& added) { return name.starts_with(added); }))
      near.push_back(name);
  // Holds views into `header` and soon `wanted`, so neither may change from here on.
  TakenNames taken(std::move(near));
  std::vector<std::string> names;
  for (const std::string& name : wanted)
    names.push_back(taken.Take(name) ? name : UntakenName(taken, name, "_", 2));
  return names;
}

}  // namespace sprintova::slips
