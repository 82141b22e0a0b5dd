/*
 * Makes the answers typed at the menu, time and Again prompts, weighted so that plain ones are the
 * most likely and odd ones or junk turn up now and then. Tables hold the hand-picked oddities, and
 * small generators add long, tiny, huge and malformed numbers. A real pair of times needs two
 * calls of TimeText with the same TimePlan: the first stores its time there, and the second is
 * worked out as a multiple of it. The dice are the one source of chance, so a draw added, dropped
 * or moved changes the texts that follow for the same seed.
 */
#include "walk_texts.hpp"

#include <cstdio>

#include "walk_keys.hpp"

namespace sprintova::fuzz {

namespace {

// Several entries sit on both sides of a limit: 32767 and 32768, or -32768 and -32769, about the
// range of a signed 16-bit integer, and 4.49999 and 4.50001 about the half where rounding turns 4
// into 5.
const char* const kOddMenuAnswers[] = {
    "5", "6", "-1", "-2", "99999", "32767", "32768", "-32768", "-32769", "4.5", "2.5", "3.5",
    "1 2", "3.0%", "3E0%", "3.5&", "junk", "1,2", "4x", "&H", "&H10", "&HFFFF", "&H7FFF", "&O",
    "&O7", "&9", "1E5", "1D4", "1E-5", "\"3\"", "3!!", "%", "&", "&&H3", "+-3", "--3", "3-",
    "3e", "3e+", ".", "..3", "1e99999", "1E309", "4.49999", "4.50001", "-0.5", "0.50001",
    "\xff", "3\x01", "&h4", "&o4", "&4", "4%", "4&", "4!", "4#", "  ", "3 4", "0 4"};
// Blanks, lone signs and spellings of numbers that round to 0; 0.5 belongs here because a half
// rounds to the even neighbour, 0.
const char* const kQuitMenuAnswers[] = {"0", "", "-0.4", "0.5", " ", "+", "-", "&H0", "0.4", "-0", "0%", "0E9"};

// Many entries lie about the limits of floating point: 3.4028235E38 still rounds to the largest
// single while 3.4028236E38 overflows it, 1.4E-45 is about the smallest single above 0, and 1D308
// fits a double where 1D309 does not.
const char* const kWildTimes[] = {
    "0", "-0", "-1.5", "-10", "0.0001", "1E-40", "1e-45", "1E-46", "1.4E-45", "1E39", "-1E39",
    "3.4028235E38", "3.4028236E38", "3.5E38", "1D308", "1D309", "1E-400", "1E400", "4.9D-324",
    "1.17549435E-38", "2.5%", "15%", "15&", "1.5&", "32768%", "1E2%", "&H3", "&hFFFF", "&O777",
    "&777", "&H7FFFFFFF", "&HFFFFFFFFFFFFFFFF", "&", "&H", "&O", "&8", "1e", "1e+", "e5", ".",
    "-", "+", "1,5", "1.2.3", "12abc", "1 . 5", "\"1.5\"", "inf", "nan", "1.5!!", "1.5#!", "%",
    "!", "10000000000", "1.000000000000000000000000001",
    "0.30000000000000000000000000000000000000000001", "99999999999999999999999999999999999999",
    "1E-38", "1E38", "2", "1", "3", "0.999999", "3.000001", "1.0000001", "2.9999999", "200",
    "1E6", "1E-6", "-1E-40", "1e0000000000000000000001", "1e-0000000000000000000001", "1D",
    "1E99999999999999999999"};

const char* const kYesAnswers[] = {"y", "Y", " y", "y ", "\"y\"", "\"Y", "\"y\"  ", "Y   ", "  \"Y\""};
const char* const kOtherAnswers[] = {"n", "N", "", "yes", "no", "\"\"", "YY", "\xff", "\"n\"", "q",
                                     "y,n", "\"y\" x", "a,b", "\"y", ",", "\"", "y\x01"};

// The length is drawn once, before the first byte, and is at least 1, so the text is never empty.
std::string RandomJunk(Dice& dice) {
  std::string text;
  for (int n = dice.Between(1, 30); n > 0; --n) text.push_back(LineByte(dice));
  return text;
}

// Thousandths of a second in one of the shapes a number can be written.
std::string Written(Dice& dice, std::int64_t milli) {
  // Expects a time of 0 or more, since a negative one would put a sign into both parts. 1005
  // splits into 1 and 5, and the %03lld below restores the lost zeros: 1.005.
  std::int64_t whole = milli / 1000, frac = milli % 1000;
  char buffer[64];
  // Ten shapes get one chance in 14 each; the four numbers left over fall to the default, the
  // plain form with three decimals.
  switch (dice.Below(14)) {
    // Cuts to hundredths without rounding: 2678 becomes 2.67, so the typed time can be less than
    // the one kept in the plan.
    case 0:
      std::snprintf(buffer, sizeof buffer, "%lld.%02lld", static_cast<long long>(whole),
                    static_cast<long long>(frac / 10));
      break;
    case 1:
      std::snprintf(buffer, sizeof buffer, "%lld.%01lld", static_cast<long long>(whole),
                    static_cast<long long>(frac / 100));
      break;
    // The thousandths as one whole number, scaled back by the exponent: 1501 gives 1501E-3.
    case 2:
      std::snprintf(buffer, sizeof buffer, "%lld%03lldE-3", static_cast<long long>(whole),
                    static_cast<long long>(frac));
      break;
    case 3:
      std::snprintf(buffer, sizeof buffer, "%lld%03lldd-03", static_cast<long long>(whole),
                    static_cast<long long>(frac));
      break;
    // All digits stand after the point, and the exponent moves it back past the whole seconds:
    // 1501 gives .1501E1 and 10500 gives .10500E2. This holds for whole seconds of 0 to 99; three
    // digits would need an exponent of 3.
    case 4:
      std::snprintf(buffer, sizeof buffer, ".%lld%03lldE%lld", static_cast<long long>(whole),
                    static_cast<long long>(frac), static_cast<long long>(whole >= 10 ? 2 : 1));
      break;
    case 5:
      std::snprintf(buffer, sizeof buffer, "+%lld.%03lld", static_cast<long long>(whole),
                    static_cast<long long>(frac));
      break;
    case 6:
      std::snprintf(buffer, sizeof buffer, "0%lld.%03lld!", static_cast<long long>(whole),
                    static_cast<long long>(frac));
      break;
    case 7:
      std::snprintf(buffer, sizeof buffer, "%lld.%03lld#", static_cast<long long>(whole),
                    static_cast<long long>(frac));
      break;
    // The last 1 is too small for a double to hold beside the digits before it, so a reader must
    // cope with the length without the value changing.
    case 8:
      std::snprintf(buffer, sizeof buffer, "%lld.%03lld000000000000000000001",
                    static_cast<long long>(whole), static_cast<long long>(frac));
      break;
    // Adding 500 first rounds to the nearest second: 1499 gives 1 and 1500 gives 2.
    case 9:
      std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>((milli + 500) / 1000));
      break;
    default:
      std::snprintf(buffer, sizeof buffer, "%lld.%03lld", static_cast<long long>(whole),
                    static_cast<long long>(frac));
      break;
  }
  return buffer;
}

// One roll is held against rising limits, so the share of each kind is its limit less the one
// before: 55 in 100 from the table, 10 a run of nines, and so on down to the 6 left for junk.
std::string WildTime(Dice& dice) {
  std::uint64_t roll = dice.Below(100);
  if (roll < 55) return dice.Pick(kWildTimes);
  // Even the shortest, 19 nines, is more than a signed 64-bit integer holds; from 39 nines on the
  // number is also beyond a single.
  if (roll < 65) return std::string(static_cast<std::size_t>(dice.Between(19, 250)), '9');
  if (roll < 72) {
    std::string digits;
    for (int n = dice.Between(10, 250); n > 0; --n)
      digits.push_back(static_cast<char>('0' + dice.Between(0, 9)));
    // There are at least 10 digits and the point goes in at 0 to 9, so the position is inside the
    // string, where insert does not throw, and a digit always follows the point.
    if (dice.Percent(50)) digits.insert(static_cast<std::size_t>(dice.Between(0, 9)), ".");
    return digits;
  }
  // With 240 zeros the value is 1E-241, far below the smallest single but still within a double.
  if (roll < 78) return "0." + std::string(static_cast<std::size_t>(dice.Between(1, 240)), '0') + "1";
  if (roll < 84) {
    // The order the dice are drawn in for these arguments is the compiler's;
    // the seeds' sequences depend on it, so the call stays as it is.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%d%c%+d", dice.Between(1, 99), dice.Percent(50) ? 'E' : 'D',
                  dice.Between(-400, 400));
    return buffer;
  }
  // Runs from 1E30, which a single can hold, to 1E250, which needs a double.
  if (roll < 88) return "1" + std::string(static_cast<std::size_t>(dice.Between(30, 250)), '0');
  if (roll < 94) {
    static const char kNumberish[] = "0123456789.+-eEdD&hHoO!#%, ";
    std::string text;
    // sizeof counts the closing NUL of the array, so one less keeps it from being drawn.
    for (int n = dice.Between(1, 24); n > 0; --n)
      text.push_back(kNumberish[dice.Below(sizeof kNumberish - 1)]);
    return text;
  }
  return RandomJunk(dice);
}

}  // namespace

// After the quitting, odd and junk answers, 72 rolls in 100 remain for a choice of 1 to 4, written
// in one of many spellings.
std::string MenuText(Dice& dice) {
  std::uint64_t roll = dice.Below(100);
  if (roll < 2) return dice.Pick(kQuitMenuAnswers);
  if (roll < 25) return dice.Pick(kOddMenuAnswers);
  if (roll < 28) return RandomJunk(dice);
  int c = dice.Between(1, 4);
  std::string d(1, static_cast<char>('0' + c));
  // Fifteen spellings take one chance in 20 each, and the bare digit takes the other five.
  switch (dice.Below(20)) {
    case 0: return "+" + d;
    case 1: return "0" + d;
    case 2: return d + ".0";
    case 3: return d + "!";
    case 4: return d + "#";
    case 5: return d + "%";
    case 6: return d + "&";
    case 7: return "&H" + d;
    case 8: return "&O" + d;
    case 9: return "&" + d;
    case 10: return d + "E0";
    // The extra 0 is undone by the exponent: 30E-1 is 3.
    case 11: return d + "0E-1";
    // This and the next case reach the choice by rounding, from above and from below: for 3 they
    // give 3.4 and 2.6, for 1 they give 1.4 and 0.6.
    case 12: return d + ".4";
    case 13: return std::string(1, static_cast<char>('0' + c - 1)) + ".6";
    case 14: return d + "." + std::string(static_cast<std::size_t>(dice.Between(1, 30)), '0');
    default: return d;
  }
}

// The second roll is made only when the first one misses, so junk comes about 1.2 times in 100 and
// the other answers 4.8 times.
std::string AgainText(Dice& dice) {
  if (dice.Percent(94)) return dice.Pick(kYesAnswers);
  if (dice.Percent(20)) return RandomJunk(dice);
  return dice.Pick(kOtherAnswers);
}

// Ask for the first time before the second: a real second time is a multiple of plan.firstMilli,
// which only a real first time sets.
std::string TimeText(Dice& dice, TimePlan& plan, int choice, bool first) {
  // Rolls of 0 to 69 give a real pair, 70 to 84 a real first time with a wild second, and 85 to 99
  // two wild ones. The roll has to stay the same between the two calls for this to hold.
  bool wild = plan.roll < 70 ? false : plan.roll < 85 ? !first : true;
  if (wild) return WildTime(dice);
  if (first) {
    // Choice 4 starts from a longer distance, hence 3.5 to 12 s. The others start at 1.1 to 2.6 s,
    // except that one in ten lands on 1 s or 3 s or a thousandth to either side.
    plan.firstMilli = choice == 4 ? dice.Between(3500, 12000)
                     : dice.Percent(10) ? dice.Pick({1000, 3000, 999, 3001, 1001, 2999})
                                        : dice.Between(1100, 2600);
    return Written(dice, plan.firstMilli);
  }
  int low = 0, high = 0;
  // The limits are ratios of the second time to the first, in thousandths: for choice 3, a first
  // time of 1500 and a ratio of 6500 give 9750, or 9.75 s.
  switch (choice) {
    case 1: low = 2500, high = 3400; break;
    case 2: low = 3800, high = 4900; break;
    case 3: low = 6000, high = 7400; break;
    default:
      if (dice.Percent(15)) {
        // At the edges of the ratio of the two mile times.
        int ratio = dice.Pick({1450, 1650, 1449, 1651});
        // The division cuts, so a ratio drawn right at an edge can land just under it: 3501 times
        // 1450 gives 5076, a ratio of about 1.4499.
        return Written(dice, plan.firstMilli * ratio / 1000);
      }
      low = 1450, high = 1650;
      break;
  }
  return Written(dice, plan.firstMilli * dice.Between(low, high) / 1000);
}

}  // namespace sprintova::fuzz
