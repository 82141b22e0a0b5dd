#include "slips/answer/output_fields.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/estimate_fields.hpp"

namespace sprintova::slips {

void AppendNumber(std::string& out, float value) {
  // Room for the longest shortest form of a single: "-1.17549435e-38".
  std::array<char, 32> text;
  const std::to_chars_result end = std::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), end.ptr);
}

std::string NumberText(float value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

const std::vector<std::string>& EstimateColumnNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const engine::EstimateField& field : engine::kEstimateFields)
      all.push_back("est_" + std::string(field.key));
    all.push_back("est_ratio");
    return all;
  }();
  return names;
}

std::string ErrorColumnName(std::size_t recognised) {
  return "err_" + std::string(kRecognisedColumns[recognised].key);
}

std::vector<std::size_t> ErrorColumns(const LogLayout& layout,
                                      const engine::TimingPair* fixedPair) {
  std::vector<std::size_t> columns;
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const bool passedThrough = fixedPair != nullptr && IsFarTimeOfPair(*fixedPair, i);
    if (layout.inputColumn[i] && !passedThrough) columns.push_back(i);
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

void TakenNames::TakeMade(std::string name) { taken_.insert(made_.emplace_back(std::move(name))); }

std::string UntakenName(TakenNames& taken, std::string_view name, std::string_view mark,
                        std::size_t first) {
  const std::string stem = std::string(name) + std::string(mark);
  TakenNames::Run& known = taken.numbered[stem];
  const bool inKnown = known.from <= first && first <= known.to;
  for (std::size_t number = inKnown ? known.to : first;; ++number) {
    std::string candidate = stem + std::to_string(number);
    if (taken.Contains(candidate)) continue;
    taken.TakeMade(candidate);
    known = {inKnown ? known.from : first, number + 1};  // first .. number are taken now
    return candidate;
  }
}

std::vector<std::string> AddedColumnNames(std::span<const std::string> header,
                                          const std::vector<std::size_t>& errorColumns) {
  std::vector<std::string> wanted = {"pair", "status", "note"};
  for (const std::string& name : EstimateColumnNames()) wanted.push_back(name);
  for (std::size_t recognised : errorColumns) wanted.push_back(ErrorColumnName(recognised));

  // Of the header, only the names that an added one or its numbered forms
  // could meet: a header of millions of columns is not copied.
  std::vector<std::string_view> near;
  for (const std::string& name : header)
    if (std::any_of(wanted.begin(), wanted.end(),
                    [&](const std::string& added) { return name.starts_with(added); }))
      near.push_back(name);
  TakenNames taken(std::move(near));
  std::vector<std::string> names;
  for (const std::string& name : wanted)
    names.push_back(taken.Take(name) ? name : UntakenName(taken, name, "_", 2));
  return names;
}

}  // namespace sprintova::slips
