/*
 * Prints the fixed introduction around the version and contact strings its caller passes in, then
 * holds the screen until a key is pressed.
 */
#include "dialogue/title_screen.hpp"

namespace sprintova::dialogue {

void ShowTitleScreen(console::Console& console, std::string_view versionText,
                     std::string_view contactAddress) {
  console.CheckBreak();
  console.ClearScreen();
  // The text starts at row 3 and, with no line wrapping, ends with the key prompt on row 22; each
  // line added above moves that prompt down by one.
  console.MoveCursor(3, 1);
  console.PrintText("          Sprintova - Version ");
  console.PrintLine(versionText);
  console.PrintLine("");
  console.PrintLine("  This program is intended to ESTIMATE certain performance numbers");
  console.PrintLine("  based on entering either 60ft and 330 ft, 60ft and 1/8 mile,");
  console.PrintLine("  60ft and 1/4 mile, or OR 1/8 and 1/4 mile times.");
  console.PrintLine("");
  console.PrintLine("  The numbers I chose to output are the estimated TIMES at the standard");
  console.PrintLine("  Drag Strip distances of 60 ft, 330 ft, 1/8 mile, 1000 ft, and 1/4 mile,");
  console.PrintLine("  along with the MPH at each of those distances. I also output am estimate for");
  console.PrintLine("  0-15, 0-30, 0-45, 0-60, 0-75, 0-90, 0-100, 0-110, 0-125, and 0-140 MPH times.");
  console.PrintLine("");
  // JudgeTimes applies this rule: the example's 12 / 10 gives a ratio of 1.2, below the lowest
  // accepted 1.45.
  console.PrintLine("  You should know that the program will NOT accept input that is not");
  console.PrintLine("  reasonable for actual performance at a drag strip.  For instance,");
  console.PrintLine("  you cannot input a 10 second 1/8 mile, and 12 second 1/4 mile, that");
  console.PrintLine("  just cannot happen.");
  console.PrintLine("");
  console.PrintLine("  If you have suggestions for improvements, I MAY entertain them as time");
  // PrintText leaves the row open, so that the contact address follows on the same row.
  console.PrintText("  permits.  Try e-mailing me at ");
  console.PrintLine(contactAddress);
  console.PrintLine("");
  console.PrintLine("  Hope you enjoy.......Press Any Key To Begin");
  console.WaitForAnyKey();
}

}  // namespace sprintova::dialogue
