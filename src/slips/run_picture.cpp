#include "slips/run_picture.hpp"

#include <algorithm>
#include <cctype>

#include "engine/strip_marks.hpp"
#include "slips/number_text.hpp"

namespace sprintova::slips {

namespace {

// A name longer than this is cut, so that the title keeps to one line.
constexpr std::size_t kMostTitleCharacters = 32;

// Columns that say which pass a row is, rather than how it went.
constexpr std::string_view kNameLikeColumns[] = {"date",   "time of day", "track", "venue",
                                                 "event",  "class",       "car",   "vehicle",
                                                 "driver", "name",        "lane",  "round"};

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The length of the UTF-8 character that starts `text`, or 0 when it is no
// whole, well-formed character.
std::size_t CharacterLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  // No overlong forms, no surrogates, nothing beyond U+10FFFF.
  if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
      (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90))
    return 0;
  return length;
}

// A cell as the title shows it: at most `most` characters, and whatever is
// not UTF-8 shown as U+FFFD, which the text drawing requires.
std::string TitleText(std::string_view cell, std::size_t most) {
  std::string text;
  for (std::size_t characters = 0; !cell.empty(); ++characters) {
    if (characters == most) return text + "\u2026";
    const std::size_t length = CharacterLength(cell);
    text += length == 0 ? std::string_view("\uFFFD") : cell.substr(0, length);
    cell.remove_prefix(length == 0 ? 1 : length);
    if (length == 1 && static_cast<unsigned char>(text.back()) < 0x20) text.back() = ' ';
  }
  return text;
}

std::string Lowered(std::string_view text) {
  std::string lowered(Trimmed(text));
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// The picture runs on a little past the 1/4 mile, so that its mark does
// not sit on the edge.
std::size_t LastStepShown(const engine::SimulatedRun& run) {
  for (std::size_t i = 0; i < run.stepDistance.size(); ++i)
    if (run.stepDistance[i] > engine::kQuarterMileFeet)
      return std::min(run.stepDistance.size() - 1, i + i / 20 + 1);
  return run.stepDistance.size() - 1;
}

std::string Title(const LogLayout& layout, std::span<const std::string> cells,
                  std::size_t rowNumber, const RowResult& row) {
  std::string title = "Row " + std::to_string(rowNumber);
  if (row.pair != nullptr) {
    const auto timeOf = [&](const engine::DistanceMark& mark) {
      for (std::size_t c = 0; c < kRecognisedCount; ++c)
        if (kRecognisedColumns[c].measure == Measure::ElapsedTime &&
            kRecognisedColumns[c].feet == mark.feet)
          return std::string(mark.name) + " " + NumberText(row.readings[c].value) + " s";
      return std::string(mark.name);
    };
    title += ": " + timeOf(*row.pair->nearMark) + ", " + timeOf(*row.pair->farMark);
  }
  for (std::size_t c = 0; c < layout.header.size() && c < cells.size(); ++c) {
    if (!IsNameLikeColumn(layout.header[c])) continue;
    const std::string_view name = Trimmed(cells[c]);
    if (!name.empty()) title += " \u00B7 " + TitleText(name, kMostTitleCharacters);
  }
  return title;
}

// A picture is drawn in doubles; every single widens to one exactly.
double Widened(float value) { return static_cast<double>(value); }

}  // namespace

bool IsNameLikeColumn(std::string_view header) {
  const std::string lowered = Lowered(header);
  return std::find(std::begin(kNameLikeColumns), std::end(kNameLikeColumns), lowered) !=
         std::end(kNameLikeColumns);
}

RunPicture PictureOfRow(const LogLayout& layout, std::span<const std::string> cells,
                        std::size_t rowNumber, const RowResult& row,
                        const engine::SimulatedRun& run) {
  RunPicture picture;
  picture.title = Title(layout, cells, rowNumber, row);
  const std::size_t last = LastStepShown(run);
  picture.endTime = Widened(run.stepTime[last]);
  for (std::size_t i = 0; i <= last; ++i) {
    picture.distance.push_back({Widened(run.stepTime[i]), Widened(run.stepDistance[i])});
    picture.speed.push_back({Widened(run.stepTime[i]), Widened(run.stepSpeed[i])});
  }

  for (const engine::DistanceMark& mark : engine::kDistanceMarks) {
    if (!row.written.test(engine::EstimateIndex(mark.time))) continue;
    picture.marks.push_back({mark.name, Widened(row.estimates.*mark.time),
                             static_cast<double>(mark.feet), Widened(row.estimates.*mark.speed)});
  }

  for (std::size_t c = 0; c < kRecognisedCount; ++c) {
    const CellReading& reading = row.readings[c];
    if (reading.kind != CellReading::Kind::Number) continue;
    const RecognisedColumn& column = kRecognisedColumns[c];
    const double feet = column.feet;
    const bool used = row.pair != nullptr && (row.pair->nearMark->feet == column.feet ||
                                              row.pair->farMark->feet == column.feet);
    if (column.measure == Measure::ElapsedTime) {
      if (used)
        picture.entered.push_back({Widened(reading.value), feet});
      else
        picture.measuredDistance.push_back({Widened(reading.value), feet});
      continue;
    }
    // A trap speed belongs where the run passes its mark.
    const auto mark = std::find_if(picture.marks.begin(), picture.marks.end(),
                                   [&](const PassedMark& m) { return m.feet == feet; });
    if (mark != picture.marks.end())
      picture.measuredSpeed.push_back({mark->time, Widened(reading.value)});
  }
  return picture;
}

}  // namespace sprintova::slips
