#include "dialogue/show_report.hpp"

#include <iterator>
#include <string>
#include <string_view>

#include "console/print_number.hpp"
#include "engine/estimated_ratio.hpp"

namespace sprintova::dialogue {

namespace {

using console::Console;
using engine::DistanceMark;
using engine::EnteredTimes;
using engine::RunEstimates;
using engine::SpeedMark;
using engine::TimingPair;

constexpr int kLabelColour = 7;
constexpr int kInputColour = 10;
constexpr int kEstimateColour = 12;
constexpr int kTimeFromRestColour = 11;
constexpr int kSummaryColour = 14;
constexpr int kBackground = 0;

// The first label of the echo leads the line; both end in " = ".
console::Text EchoLabel(const DistanceMark& mark, bool first) {
  return console::Text(first ? "You Input:  " : "     ") + console::Text(mark.name) + " = ";
}

// A distance row's label: the mark's short name right-aligned in eight
// places under ": Distance :", as in ":  1/8 mi  :    ".
console::Text DistanceLabel(const DistanceMark& mark) {
  console::Text label = ":";
  label.append(8 - mark.shortName.size(), ' ');
  label += mark.shortName;
  label += "  :    ";
  return label;
}

// The times from rest: the four up to 60 mph to the hundredth, the rest, which
// may take ten seconds or more, to the tenth.
std::string_view TimeFromRestTemplate(const SpeedMark& mark) {
  return mark.mph <= 60 ? "#.##" : "##.#";
}

console::Text TimeFromRestHeading(const SpeedMark& mark) { return "0-" + std::to_string(mark.mph); }

// Every value is four characters wide; the text after it pads to the width
// of its heading, so that the colons line up under those of the headings.
console::Text AfterTimeFromRest(const SpeedMark& mark, bool last) {
  console::Text after(TimeFromRestHeading(mark).size() - 4 + 1, ' ');
  after += last ? ":" : ": ";
  return after;
}

void PrintInColour(Console& console, int colour, std::string_view fieldTemplate, float value) {
  console.SetColour(colour, kBackground);
  console::PrintField(console, fieldTemplate, value);
  console.SetColour(kLabelColour, kBackground);
}

void ShowEcho(Console& console, const TimingPair& pair, const EnteredTimes& times) {
  console.PrintText(EchoLabel(*pair.nearMark, true));
  console.SetColour(kInputColour, kBackground);
  console::PrintNumber(console, engine::NearTime(pair, times));
  console.SetColour(kLabelColour, kBackground);
  console.PrintText(EchoLabel(*pair.farMark, false));
  console.SetColour(kInputColour, kBackground);
  console::PrintNumber(console, engine::FarTime(pair, times));
  console.SetColour(kLabelColour, kBackground);
  console.PrintLine("");
}

void ShowEstimatesTable(Console& console, int reportMargin, const RunEstimates& estimates) {
  const console::Text margin = console.Blanks(reportMargin);
  const console::Text rule(53, '-');
  console.PrintText(margin);
  console.PrintLine(rule);
  console.PrintText(margin);
  console.PrintLine(": Distance :  Calc Time :   Instant MPH  : Trap MPH :");
  console.PrintText(margin);
  console.PrintLine(rule);
  for (const DistanceMark& mark : engine::kDistanceMarks) {
    console.CheckBreak();
    console.PrintText(margin);
    console.PrintText(DistanceLabel(mark));
    PrintInColour(console, kEstimateColour, "##.##", estimates.*mark.time);
    console.PrintText("   :     ");
    PrintInColour(console, kEstimateColour, "###.#", estimates.*mark.speed);
    if (mark.trap == nullptr) {
      console.PrintLine("      :          :");
      continue;
    }
    console.PrintText("      :   ");
    PrintInColour(console, kEstimateColour, "###.#", estimates.*mark.trap);
    console.PrintLine("  :");
  }
  console.PrintText(margin);
  console.PrintLine(console::Text(54, '-'));
}

void ShowTimesFromRest(Console& console, const RunEstimates& estimates) {
  console::Text headings = "  :";
  for (const SpeedMark& mark : engine::kSpeedMarks)
    headings += " " + TimeFromRestHeading(mark) + " :";
  // Two blanks, then a rule as long as the headings.
  const console::Text rule = "  " + console::Text(headings.size() - 2, '-');
  console.PrintLine(rule);
  console.PrintLine(headings);
  console.PrintLine(rule);
  console.PrintText("  : ");
  for (const SpeedMark& mark : engine::kSpeedMarks) {
    const bool last = &mark == &engine::kSpeedMarks[std::size(engine::kSpeedMarks) - 1];
    PrintInColour(console, kTimeFromRestColour, TimeFromRestTemplate(mark), estimates.*mark.time);
    const console::Text after = AfterTimeFromRest(mark, last);
    if (last)
      console.PrintLine(after);
    else
      console.PrintText(after);
  }
  console.PrintLine(rule);
}

}  // namespace

void ShowReport(Console& console, const TimingPair& pair, const EnteredTimes& enteredTimes,
                const RunEstimates& estimates) {
  console.CheckBreak();
  const float estimatedRatio = engine::EstimatedRatio(estimates);
  console.ClearScreen();
  console.MoveCursor(1, 1);
  ShowEcho(console, pair, enteredTimes);

  console.CheckBreak();
  console.MoveCursor(3, 1);
  console.PrintLine("Here are my ESTIMATES:");

  console.CheckBreak();
  const int reportMargin = 12;
  console.MoveCursor(6, 1);
  ShowEstimatesTable(console, reportMargin, estimates);

  console.CheckBreak();
  console.MoveCursor(16, 1);
  ShowTimesFromRest(console, estimates);

  console.CheckBreak();
  console.MoveCursor(22, 1);
  console.PrintText(console.Blanks(reportMargin));
  console.PrintText("G-Force at 60 MPH = ");
  PrintInColour(console, kSummaryColour, "#.##", estimates.gForceAt60);
  console.PrintText("     1/4 to 1/8 Ratio = ");
  // The last value keeps its colour: the question that follows sets its own.
  console.SetColour(kSummaryColour, kBackground);
  console::PrintFieldLine(console, "#.##", estimatedRatio);
}

}  // namespace sprintova::dialogue
