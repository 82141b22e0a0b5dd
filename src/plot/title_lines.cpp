#include "plot/title_lines.hpp"

#include <algorithm>

namespace sprintova::plot {

namespace {

constexpr double kSideMargin = 10;
constexpr std::string_view kSeparator = " \u00B7 ";
constexpr std::string_view kLeftOut = "\u2026";
// A name is cut no shorter than this many characters before names are
// left out.
constexpr std::size_t kShortestName = 4;

struct Name {
  std::string_view full;
  std::size_t characters;  // how many of its characters are shown
};

std::string Joined(const std::vector<Name>& names, bool leftOut) {
  std::string line;
  for (const Name& name : names) {
    if (!line.empty()) line += kSeparator;
    line += Shortened(name.full, name.characters);
  }
  if (leftOut) line += std::string(line.empty() ? "" : kSeparator) + std::string(kLeftOut);
  return line;
}

TextLine Line(std::string text, double pageWidth, double baseline, TextStyle style,
              Advances advances) {
  const double room = pageWidth - 2 * kSideMargin;
  double width = TextWidth(text, style, advances);
  // A heading wider than the page (it never is with a slip's times) is set
  // smaller rather than cut.
  if (width > room) {
    style.size *= room / width;
    width = room;
  }
  return {std::move(text), pageWidth / 2, baseline, style, width};
}

// The names on a line of `room`, cut and left out as the title's rules say.
std::string NamesLine(const std::vector<std::string>& all, double room, TextStyle style,
                      Advances advances) {
  std::vector<Name> names;
  bool leftOut = false;
  double least = 0;  // the line's width with every name at its shortest
  for (const std::string& name : all) {
    const std::size_t total = CharacterCount(name);
    const std::size_t shortest = std::min(total, kShortestName);
    least += TextWidth(Shortened(name, shortest), style, advances) +
             (names.empty() ? 0 : TextWidth(kSeparator, style, advances));
    if (least > room) {
      leftOut = true;
      break;
    }
    names.push_back({name, total});
  }
  for (;;) {
    std::string line = Joined(names, leftOut);
    if (TextWidth(line, style, advances) <= room || names.empty()) return line;
    const auto longest =
        std::max_element(names.begin(), names.end(),
                         [](const Name& a, const Name& b) { return a.characters < b.characters; });
    if (longest->characters > kShortestName) {
      --longest->characters;
    } else {
      names.pop_back();
      leftOut = true;
    }
  }
}

}  // namespace

Title FitTitle(std::string_view heading, const std::vector<std::string>& names, double pageWidth,
               Advances advances) {
  const double room = pageWidth - 2 * kSideMargin;
  std::string whole(heading);
  for (const std::string& name : names) whole += std::string(kSeparator) + name;
  if (TextWidth(whole, kTitleText, advances) <= room)
    return {{Line(std::move(whole), pageWidth, 26, kTitleText, advances)}, 40};
  Title title{{Line(std::string(heading), pageWidth, 23, kTitleText, advances)}, 56};
  std::string rest = NamesLine(names, room, kSubtitleText, advances);
  if (!rest.empty())
    title.lines.push_back(Line(std::move(rest), pageWidth, 42, kSubtitleText, advances));
  return title;
}

}  // namespace sprintova::plot
