/*
 * Draws the report screen: the entered times, a table of estimates by distance, a row of times
 * from rest and a summary line. ShowReport places the sections at fixed rows, and the helpers fill
 * them from constant tables whose member pointers pick the fields to print. The sections share the
 * console's cursor and current colour, so their order and line counts matter. EstimatedRatio
 * supplies the one figure worked out here.
 */
#include "report/show_report.hpp"

#include <cmath>
#include <string_view>

#include "console/print_number.hpp"

namespace sprintova::report {

namespace {

using console::Console;
using engine::EnteredTimes;
using engine::RunEstimates;

// The colour the helpers return to after a value, so that the text between values needs no colour
// call of its own.
constexpr int kLabelColour = 7;
constexpr int kInputColour = 10;
constexpr int kEstimateColour = 12;
constexpr int kTimeFromRestColour = 11;
constexpr int kSummaryColour = 14;
constexpr int kBackground = 0;

// The two labels and fields echoed for one input choice. The member pointers are applied to the
// EnteredTimes passed to ShowEcho.
struct EchoLabels {
  std::string_view first;
  float EnteredTimes::*firstTime;
  std::string_view second;
  float EnteredTimes::*secondTime;
};

// In the order of the input choices, which count from 1; moving an entry changes what a choice
// shows.
constexpr EchoLabels kEchoes[] = {
    {"You Input:  60 ft = ", &EnteredTimes::time60, "     330 ft = ", &EnteredTimes::time330},
    {"You Input:  60 ft = ", &EnteredTimes::time60, "     1/8 mile = ", &EnteredTimes::time660},
    {"You Input:  60 ft = ", &EnteredTimes::time60, "     1/4 mile = ", &EnteredTimes::time1320},
    {"You Input:  1/8 mile = ", &EnteredTimes::time660, "     1/4 mile = ",
     &EnteredTimes::time1320},
};

struct DistanceRow {
  std::string_view label;
  float RunEstimates::*time;
  float RunEstimates::*speed;
  float RunEstimates::*trapSpeed;  // null for a row without a trap
};

// The labels are all 16 characters wide, which keeps the colons of the rows under those of the
// heading.
constexpr DistanceRow kDistanceRows[] = {
    {":   60 ft  :    ", &RunEstimates::calcTime60, &RunEstimates::instantMph60, nullptr},
    {":  330 ft  :    ", &RunEstimates::calcTime330, &RunEstimates::instantMph330, nullptr},
    {":  1/8 mi  :    ", &RunEstimates::calcTime660, &RunEstimates::instantMph660,
     &RunEstimates::trapMph660},
    {": 1000 ft  :    ", &RunEstimates::calcTime1000, &RunEstimates::instantMph1000, nullptr},
    {":  1/4 mi  :    ", &RunEstimates::calcTime1320, &RunEstimates::instantMph1320,
     &RunEstimates::trapMph1320},
};

// One column of the times from rest: the field, the template it is printed in and the separator
// that follows it.
struct TimeFromRest {
  float RunEstimates::*time;
  std::string_view fieldTemplate;
  std::string_view after;
};

// The separators differ so that four-character values line up under the
// wider headings of 0-100 and above.
constexpr TimeFromRest kTimesFromRest[] = {
    {&RunEstimates::timeTo15, "#.##", " : "},   {&RunEstimates::timeTo30, "#.##", " : "},
    {&RunEstimates::timeTo45, "#.##", " : "},   {&RunEstimates::timeTo60, "#.##", " : "},
    {&RunEstimates::timeTo75, "##.#", " : "},   {&RunEstimates::timeTo90, "##.#", " : "},
    {&RunEstimates::timeTo100, "##.#", "  : "}, {&RunEstimates::timeTo110, "##.#", "  : "},
    {&RunEstimates::timeTo125, "##.#", "  : "}, {&RunEstimates::timeTo140, "##.#", "  :"},
};

// Two blanks and a rule of 75 hyphens, 77 characters in all.
const console::Text kTimesFromRestRule = "  " + console::Text(75, '-');

// Prints one value through a template, then goes back to the label colour for whatever text comes
// next.
void PrintInColour(Console& console, int colour, std::string_view fieldTemplate, float value) {
  console.SetColour(colour, kBackground);
  console::PrintField(console, fieldTemplate, value);
  console.SetColour(kLabelColour, kBackground);
}

void ShowEcho(Console& console, std::int16_t inputChoice, const EnteredTimes& times) {
  // The choice must be 1 to 4, as it is not checked here: 4 reads kEchoes[3], the 1/8 and 1/4 mile
  // times.
  const EchoLabels& echo = kEchoes[inputChoice - 1];
  // No colour is set before this label, so it appears in the one the console has on entry.
  console.PrintText(echo.first);
  console.SetColour(kInputColour, kBackground);
  console::PrintNumber(console, times.*echo.firstTime);
  console.SetColour(kLabelColour, kBackground);
  console.PrintText(echo.second);
  console.SetColour(kInputColour, kBackground);
  console::PrintNumber(console, times.*echo.secondTime);
  console.SetColour(kLabelColour, kBackground);
  console.PrintLine("");
}

// Prints nine lines: three of heading, five of distances and a closing rule. ShowReport's row
// numbers rely on that count.
void ShowEstimatesTable(Console& console, int reportMargin, const RunEstimates& estimates) {
  const console::Text margin = console.Blanks(reportMargin);
  const console::Text rule(53, '-');
  console.PrintText(margin);
  console.PrintLine(rule);
  console.PrintText(margin);
  console.PrintLine(": Distance :  Calc Time :   Instant MPH  : Trap MPH :");
  console.PrintText(margin);
  console.PrintLine(rule);
  for (const DistanceRow& row : kDistanceRows) {
    console.CheckBreak();
    console.PrintText(margin);
    console.PrintText(row.label);
    PrintInColour(console, kEstimateColour, "##.##", estimates.*row.time);
    console.PrintText("   :     ");
    PrintInColour(console, kEstimateColour, "###.#", estimates.*row.speed);
    if (row.trapSpeed == nullptr) {
      // These 18 characters take the place of the separator, the five-character trap field and the
      // closing colon, so the row still ends at column 53 of the table.
      console.PrintLine("      :          :");
      continue;
    }
    console.PrintText("      :   ");
    PrintInColour(console, kEstimateColour, "###.#", estimates.*row.trapSpeed);
    console.PrintLine("  :");
  }
  console.PrintText(margin);
  console.PrintLine(console::Text(54, '-'));
}

void ShowTimesFromRest(Console& console, const RunEstimates& estimates) {
  console.PrintLine(kTimesFromRestRule);
  console.PrintLine("  : 0-15 : 0-30 : 0-45 : 0-60 : 0-75 : 0-90 : 0-100 : 0-110 : 0-125 : 0-140 :");
  console.PrintLine(kTimesFromRestRule);
  console.PrintText("  : ");
  for (const TimeFromRest& column : kTimesFromRest) {
    PrintInColour(console, kTimeFromRestColour, column.fieldTemplate, estimates.*column.time);
    // The address tells the last column, so the loop variable must stay a reference; a copy would
    // never match and the line would not be ended.
    if (&column == &kTimesFromRest[std::size(kTimesFromRest) - 1])
      console.PrintLine(column.after);
    else
      console.PrintText(column.after);
  }
  console.PrintLine(kTimesFromRestRule);
}

}  // namespace

// Quarter-mile time over eighth-mile time: 12.0 and 7.5 give 1.6. A zero divisor gives 0 instead
// of a division.
float EstimatedRatio(const RunEstimates& estimates) {
  if (estimates.calcTime660 == 0.0f) return 0.0f;
  // The division is done in long double and rounded to float once, at the end.
  const float ratio = static_cast<float>(static_cast<long double>(estimates.calcTime1320) /
                                         estimates.calcTime660);
  // Catches what the zero test lets through, such as a NaN time or a quotient too large for a
  // float.
  return std::isfinite(ratio) ? ratio : 0.0f;
}

// Clears the screen first, so anything the caller printed before is gone. The summary line comes
// last and leaves its colour set.
void ShowReport(Console& console, std::int16_t inputChoice, const EnteredTimes& enteredTimes,
                const RunEstimates& estimates) {
  console.CheckBreak();
  const float estimatedRatio = EstimatedRatio(estimates);
  console.ClearScreen();
  console.MoveCursor(1, 1);
  ShowEcho(console, inputChoice, enteredTimes);

  console.CheckBreak();
  console.MoveCursor(3, 1);
  console.PrintLine("Here are my ESTIMATES:");

  console.CheckBreak();
  const int reportMargin = 12;
  console.MoveCursor(6, 1);
  ShowEstimatesTable(console, reportMargin, estimates);

  console.CheckBreak();
  // The table above started at row 6 and fills rows 6 to 14, which leaves row 15 blank.
  console.MoveCursor(16, 1);
  ShowTimesFromRest(console, estimates);

  console.CheckBreak();
  // The times from rest take five lines, rows 16 to 20; a line added there would need this row
  // moved down.
  console.MoveCursor(22, 1);
  console.PrintText(console.Blanks(reportMargin));
  console.PrintText("G-Force at 60 MPH = ");
  PrintInColour(console, kSummaryColour, "#.##", estimates.gForceAt60);
  console.PrintText("     1/4 to 1/8 Ratio = ");
  // The last value keeps its colour: the question that follows sets its own.
  console.SetColour(kSummaryColour, kBackground);
  console::PrintFieldLine(console, "#.##", estimatedRatio);
}

}  // namespace sprintova::report
