#include "console/key_help.hpp"

#include <string_view>

namespace sprintova::console {

namespace {

struct KeyLabel {
  std::string_view key;
  std::string_view action;
};

// Each label is the key as its cap names it, then what it does.
constexpr KeyLabel kKeyHelp[] = {
    {"Ins", "insert"},           {"Del", "delete"}, {"Esc", "erase"},
    {"Ctrl+Left/Right", "word"}, {"Tab", "tab"},    {"Ctrl+C", "break"},
};
constexpr int kGap = 2;  // blanks between two labels

constexpr int HelpWidth() {
  int width = -kGap;
  for (const KeyLabel& label : kKeyHelp)
    width += kGap + static_cast<int>(label.key.size() + 1 + label.action.size());
  return width;
}
// Written from column 1, a longer row would wrap and scroll the text above.
static_assert(HelpWidth() <= kColumns);

constexpr int kBlack = 0;
constexpr int kLightGrey = 7;

// The keys in reverse, like key caps, and their actions in plain light grey.
void WriteKeyHelp(Console& console) {
  bool first = true;
  for (const KeyLabel& label : kKeyHelp) {
    if (!first) console.PrintText(console.Blanks(kGap));
    first = false;
    console.SetColour(kBlack, kLightGrey);
    console.PrintText(label.key);
    console.SetColour(kLightGrey, kBlack);
    console.PrintText(" ");
    console.PrintText(label.action);
  }
  console.PrintText(console.Blanks(kColumns - HelpWidth()));
}

}  // namespace

void ToggleKeyHelp(Console& console) {
  const int row = console.cursorRow();
  const int column = console.cursorColumn();
  const int foreground = console.foreground();
  const int background = console.background();
  const bool show = !console.keyHelpShown();
  console.MoveCursor(kRows, 1);
  if (show) {
    console.SetColour(kLightGrey, kBlack);
    WriteKeyHelp(console);
    console.SetColour(foreground, background);
  } else {
    console.PrintText(console.Blanks(kColumns));
  }
  console.SetKeyHelpShown(show);
  console.PlaceCursor(row, column);
}

}  // namespace sprintova::console
