/*
 * Draws single keys at random for the walk, from wide ranges or from fixed lists. Every choice
 * comes from the Dice passed in, so adding, removing or reordering a draw changes the scripts that
 * existing seeds give.
 */
#include "walk_keys.hpp"

namespace sprintova::fuzz {

namespace {

constexpr int kNamedScanCodes[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134, 71, 72, 73,
                                   75, 77, 79, 80, 81, 82, 83, 115, 116, 117, 118, 119};
// Alt+Q..P, Alt+A..L, Alt+Z..M.
constexpr int kAltLetterCodes[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33,
                                   34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
// Shares no byte with kStoredControlBytes; 3, 5, 8, 9, 13, 21, 27 and 28 are in neither list.
constexpr int kQuietBytes[] = {2, 6, 7, 10, 11, 12, 14, 18, 20, 29, 30, 31};
// Unlike kNamedScanCodes, this leaves out 77, 83 and 117 (Right, Del and ^End).
constexpr int kQuietScanCodes[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134, 71, 72, 73,
                                   75, 79, 80, 81, 82, 115, 116, 118, 119, 16, 30, 50, 84, 94, 104};
// Bytes that the editor stores in the line (besides 32..255).
constexpr int kStoredControlBytes[] = {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26};

}  // namespace

// The limits are cumulative: a roll of 65 passes 40 and 60 and gives a byte from 128..255, a 12%
// share.
KeyText AnyKey(Dice& dice, bool enter) {
  std::uint64_t roll = dice.Below(100);
  if (roll < 40) return Byte(dice.Between(32, 126));
  if (roll < 60) {
    // Byte 3 is drawn again because it can act as a break, which ScriptWriter places itself; 13 is
    // allowed only with enter.
    int b = dice.Between(1, 31);
    while (b == 3 || (!enter && b == 13)) b = dice.Between(1, 31);
    return Byte(b);
  }
  if (roll < 72) return Byte(dice.Between(128, 255));
  if (roll < 87) return Extended(dice.Pick(kNamedScanCodes));
  if (roll < 93) return Extended(dice.Pick(kAltLetterCodes));
  return Extended(dice.Between(0, 255));
}

KeyText QuietKey(Dice& dice) {
  if (dice.Percent(40)) return Byte(dice.Pick(kQuietBytes));
  // Reached by the 60% left over, so its real share is 9%.
  if (dice.Percent(15)) return Extended(dice.Between(84, 113));  // shifted, Ctrl and Alt F keys
  return Extended(dice.Pick(kQuietScanCodes));
}

char LineByte(Dice& dice) {
  std::uint64_t roll = dice.Below(100);
  if (roll < 75) return static_cast<char>(dice.Between(32, 126));
  if (roll < 92) return static_cast<char>(dice.Between(128, 255));
  return static_cast<char>(dice.Pick(kStoredControlBytes));
}

}  // namespace sprintova::fuzz
