// Runs the whole program on random key sequences through the test backend and
// checks, after every key, that the console's model is consistent and that
// the program ends within a bound of steps.
//
//   program_fuzz --first-seed N --count M [--max-keys K] [--verbose]
//                [--check-walk] [--minimise] [--stats]
//
// Each seed gives one sequence (std::mt19937_64 seeded with the seed), so a
// failing seed is reproduced with --first-seed SEED --count 1. A sequence is a
// walk through the program: a model of the dialogue, built on the program's
// own line editor, parsers and checks, tells the builder what the program
// waits for next (a key, a menu number, a time, the Again answer), and the
// builder answers it in one of many shapes with every kind of key mixed in.
//
// The sequences run in a worker process. A crash, a sanitizer report or a
// hang (caught by an alarm) ends the worker; the supervising process then
// names the seed it was running, with its keys, and goes on from the next
// seed.

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/console.hpp"
#include "console/input_parse.hpp"
#include "console/line_editor.hpp"
#include "console/test_backend.hpp"
#include "dialogue/program.hpp"
#include "dialogue/time_entry.hpp"
#include "engine/pair_check.hpp"

// In a build with LeakSanitizer: a leak check that reports and goes on. The
// worker ends with _exit, so the check at exit would never run there.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

using sprintova::console::KeyText;
namespace console = sprintova::console;
namespace scan = sprintova::console::scan;

// ---------------------------------------------------------------- scripts

struct Step {
  enum class Kind { Key, Break, TypedLater };
  Kind kind = Kind::Key;
  KeyText key;
};
using Script = std::vector<Step>;

KeyText Byte(int b) { return KeyText(1, static_cast<char>(b)); }
KeyText Extended(int scanCode) { return console::ExtendedKey(static_cast<std::uint8_t>(scanCode)); }

const char* ScanName(int code) {
  switch (code) {
    case 71: return "Home";
    case 72: return "Up";
    case 73: return "PgUp";
    case 75: return "Left";
    case 77: return "Right";
    case 79: return "End";
    case 80: return "Down";
    case 81: return "PgDn";
    case 82: return "Ins";
    case 83: return "Del";
    case 115: return "^Left";
    case 116: return "^Right";
    case 117: return "^End";
    case 118: return "^PgDn";
    case 119: return "^Home";
    case 133: return "F11";
    case 134: return "F12";
    default: return nullptr;
  }
}

// Typed bytes as one quoted run with C escapes, extended keys and events in
// angle brackets: "3\r1.5\r" <Up> <Break> <TypedLater> "y".
std::string Describe(const Script& script) {
  std::string out;
  bool inRun = false;
  auto closeRun = [&] {
    if (inRun) out += "\" ";
    inRun = false;
  };
  for (const Step& step : script) {
    if (step.kind == Step::Kind::Break) {
      closeRun();
      out += "<Break> ";
      continue;
    }
    if (step.kind == Step::Kind::TypedLater) {
      closeRun();
      out += "<TypedLater> ";
      continue;
    }
    const KeyText& key = step.key;
    if (key.size() == 2 && key[0] == '\0') {
      closeRun();
      int code = static_cast<std::uint8_t>(key[1]);
      char name[24];
      if (const char* known = ScanName(code))
        std::snprintf(name, sizeof name, "<%s> ", known);
      else if (code >= 59 && code <= 68)
        std::snprintf(name, sizeof name, "<F%d> ", code - 58);
      else
        std::snprintf(name, sizeof name, "<0;%d> ", code);
      out += name;
      continue;
    }
    if (!inRun) out += '"';
    inRun = true;
    for (char c : key) {
      auto b = static_cast<std::uint8_t>(c);
      if (b == '\r') {
        out += "\\r";
      } else if (b == '"' || b == '\\') {
        out += '\\';
        out += c;
      } else if (b >= 32 && b < 127) {
        out += c;
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
      }
    }
  }
  closeRun();
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// ---------------------------------------------------------------- the walk

// What the program does with each key, told by the same line editor,
// parsers and checks that the program uses; it lets the builder answer the
// question the program is asking.
class DialogueModel {
 public:
  // Quitting: the line that ends the program is read; the program still
  // checks for a break once before it ends.
  enum class Stage {
    Title, Menu, FirstTime, SecondTime, Rejected, Again, Quitting, Flushing, FinalWait, Ended
  };

  Stage stage() const { return stage_; }
  int choice() const { return choice_; }
  bool Over() const { return stage_ == Stage::Quitting || stage_ == Stage::Ended; }
  // Keys the program takes from the queue (flushed ones excluded).
  std::size_t keysRead() const { return keysRead_; }
  std::size_t lineLength() const { return editor_.line.size(); }

  // What the walk went through, for --stats.
  struct Tally {
    std::uint64_t linesRead = 0, linesRefused = 0, pairsAccepted = 0, pairsRejected = 0;
    std::uint64_t breaks = 0, quits = 0;
  };
  const Tally& tally() const { return tally_; }

  void Key(const KeyText& key) {
    switch (stage_) {
      case Stage::Ended:
      case Stage::Flushing:
        return;
      case Stage::Quitting:
        stage_ = Stage::Ended;
        return;
      case Stage::FinalWait:
        ++keysRead_;
        stage_ = Stage::Ended;
        return;
      case Stage::Title:
      case Stage::Rejected:
        ++keysRead_;
        Enter(Stage::Menu);
        return;
      default:
        break;
    }
    ++keysRead_;
    console::EditResult result = console::ApplyKey(editor_, key);
    if (result.outcome == console::EditOutcome::Break) {
      ++tally_.breaks;
      stage_ = Stage::Flushing;
    } else if (result.outcome == console::EditOutcome::Enter) {
      std::string line = editor_.line;
      editor_ = {};
      LineEntered(line);
    }
  }

  void Break() {
    if (stage_ == Stage::Ended || stage_ == Stage::Flushing) return;
    if (stage_ == Stage::FinalWait) {
      stage_ = Stage::Ended;
      return;
    }
    ++tally_.breaks;
    stage_ = Stage::Flushing;
  }

  void TypedLater() {
    if (stage_ == Stage::Flushing) stage_ = Stage::FinalWait;
  }

 private:
  void Enter(Stage stage) {
    stage_ = stage;
    editor_ = {};
  }

  float& TimeField(bool first) {
    switch (choice_) {
      case 1: return first ? times_.time60 : times_.time330;
      case 2: return first ? times_.time60 : times_.time660;
      case 3: return first ? times_.time60 : times_.time1320;
      default: return first ? times_.time660 : times_.time1320;
    }
  }

  void LineEntered(const std::string& line) {
    ++tally_.linesRead;
    Stage before = stage_;
    Decide(line);
    if (stage_ == before) ++tally_.linesRefused;  // asked again
    if (stage_ == Stage::Quitting) ++tally_.quits;
    if (before == Stage::SecondTime && stage_ == Stage::Again) ++tally_.pairsAccepted;
    if (before == Stage::SecondTime && stage_ == Stage::Rejected) ++tally_.pairsRejected;
  }

  void Decide(const std::string& line) {
    switch (stage_) {
      case Stage::Menu: {
        auto parsed = console::ParseInteger(line);
        if (!parsed.ok() || parsed.value < 0 || parsed.value > 4) return;  // asked again
        choice_ = parsed.value;
        stage_ = choice_ == 0 ? Stage::Quitting : Stage::FirstTime;
        return;
      }
      case Stage::FirstTime:
      case Stage::SecondTime: {
        auto parsed = console::ParseSingle(line);
        if (!parsed.ok()) return;
        bool first = stage_ == Stage::FirstTime;
        TimeField(first) = parsed.value;
        if (first) {
          stage_ = Stage::SecondTime;
          return;
        }
        auto inputChoice = static_cast<std::int16_t>(choice_);
        bool accepted = sprintova::dialogue::TimesArePlausible(inputChoice, times_) &&
                        sprintova::engine::PairCanBeFitted(inputChoice, times_);
        stage_ = accepted ? Stage::Again : Stage::Rejected;
        return;
      }
      case Stage::Again: {
        auto parsed = console::ParseText(line);
        if (!parsed.ok()) return;
        stage_ = console::UpperCase(parsed.value) == "Y" ? Stage::Menu : Stage::Quitting;
        return;
      }
      default:
        return;
    }
  }

  Stage stage_ = Stage::Title;
  console::LineEditor editor_;
  sprintova::engine::EnteredTimes times_;
  int choice_ = -1;
  std::size_t keysRead_ = 0;
  Tally tally_;
};

// Uniform choices from the seed. The modulo bias does not matter here, and
// unlike the standard distributions it gives the same scripts with every
// standard library.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t Below(std::uint64_t n) { return engine_() % n; }
  int Between(int low, int high) {
    return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1)));
  }
  bool OneIn(std::uint64_t n) { return Below(n) == 0; }
  bool Percent(int p) { return Below(100) < static_cast<std::uint64_t>(p); }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  std::mt19937_64 engine_;
};

constexpr int kNamedScanCodes[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134, 71, 72, 73,
                                   75, 77, 79, 80, 81, 82, 83, 115, 116, 117, 118, 119};
// Alt+Q..P, Alt+A..L, Alt+Z..M.
constexpr int kAltLetterCodes[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33,
                                   34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
// Keys that leave the text of a line as it is (cursor moves, ignored keys,
// keys that only ring the bell, the insert toggle).
constexpr int kQuietBytes[] = {2, 6, 7, 10, 11, 12, 14, 18, 20, 29, 30, 31};
constexpr int kQuietScanCodes[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134, 71, 72, 73,
                                   75, 79, 80, 81, 82, 115, 116, 118, 119, 16, 30, 50, 84, 94, 104};
// Bytes that the editor stores in the line (besides 32..255).
constexpr int kStoredControlBytes[] = {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26};

const char* const kOddMenuAnswers[] = {
    "5", "6", "-1", "-2", "99999", "32767", "32768", "-32768", "-32769", "4.5", "2.5", "3.5",
    "1 2", "3.0%", "3E0%", "3.5&", "junk", "1,2", "4x", "&H", "&H10", "&HFFFF", "&H7FFF", "&O",
    "&O7", "&9", "1E5", "1D4", "1E-5", "\"3\"", "3!!", "%", "&", "&&H3", "+-3", "--3", "3-",
    "3e", "3e+", ".", "..3", "1e99999", "1E309", "4.49999", "4.50001", "-0.5", "0.50001",
    "\xff", "3\x01", "&h4", "&o4", "&4", "4%", "4&", "4!", "4#", "  ", "3 4", "0 4"};
const char* const kQuitMenuAnswers[] = {"0", "", "-0.4", "0.5", " ", "+", "-", "&H0", "0.4", "-0", "0%", "0E9"};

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

class ScriptBuilder {
 public:
  ScriptBuilder(std::uint64_t seed, std::size_t maxKeys) : dice_(seed), maxKeys_(maxKeys) {
    if (maxKeys_ < 1) maxKeys_ = 1;
    auto cap = static_cast<int>(std::min<std::size_t>(maxKeys_, 1'000'000));
    target_ = static_cast<std::size_t>(dice_.Percent(10) ? dice_.Between(1, std::min(cap, 24))
                                                         : dice_.Between(std::max(1, cap / 4), cap));
    if (dice_.OneIn(50)) breakAt_ = static_cast<std::size_t>(dice_.Between(1, static_cast<int>(target_)));
  }

  Script Build() {
    Push(AnyKey(true));  // the title screen's "Press Any Key"
    while (script_.size() < target_ && !model_.Over()) {
      switch (model_.stage()) {
        case DialogueModel::Stage::Title:
        case DialogueModel::Stage::Rejected:
        case DialogueModel::Stage::FinalWait:
          Push(AnyKey(true));
          break;
        case DialogueModel::Stage::Menu:
          Answer(MenuText());
          break;
        case DialogueModel::Stage::FirstTime:
          timePlan_ = dice_.Below(100);
          Answer(TimeText(true));
          break;
        case DialogueModel::Stage::SecondTime:
          Answer(TimeText(false));
          break;
        case DialogueModel::Stage::Again:
          // Mostly typed cleanly, so that sequences go through several cycles.
          if (dice_.Percent(80)) {
            Type(AgainText());
            Enter();
          } else {
            Answer(AgainText());
          }
          break;
        case DialogueModel::Stage::Flushing:
          // The rare break answers its final wait itself; should a break
          // arise any other way, answer the wait here.
          PushLater();
          Push(AnyKey(true));
          break;
        case DialogueModel::Stage::Quitting:
        case DialogueModel::Stage::Ended:
          break;
      }
    }
    // Keys after the end are never read; now and then leave a few there.
    if (model_.Over() && dice_.Percent(10))
      for (int n = dice_.Between(1, 8); n > 0; --n) Push(AnyKey(true));
    if (script_.size() > maxKeys_) script_.resize(maxKeys_);
    return script_;
  }

 private:
  // ------------------------------------------------------------ emitting

  void Push(const KeyText& key) {
    MaybeBreak();
    script_.push_back({Step::Kind::Key, key});
    model_.Key(key);
  }
  void Type(std::string_view bytes) {
    for (char c : bytes) Push(KeyText(1, c));
  }
  void PushLater() {
    script_.push_back({Step::Kind::TypedLater, {}});
    model_.TypedLater();
  }

  // The rare break: Ctrl+Break, or Ctrl+C (a break in a line, a plain key
  // in a wait), then keys typed after the message for the final wait.
  void MaybeBreak() {
    if (!breakAt_ || script_.size() + 1 < *breakAt_) return;
    breakAt_.reset();
    if (dice_.Percent(50)) {
      script_.push_back({Step::Kind::Break, {}});
      model_.Break();
    } else {
      script_.push_back({Step::Kind::Key, Byte(3)});
      model_.Key(Byte(3));
    }
    PushLater();
    if (dice_.Percent(20)) {
      script_.push_back({Step::Kind::Break, {}});  // Ctrl+Break answers the final wait too
      model_.Break();
    } else {
      KeyText key = AnyKey(true);
      script_.push_back({Step::Kind::Key, key});
      model_.Key(key);
    }
  }

  // ------------------------------------------------------------ keys

  // Any key text that PollKey can give, Ctrl+C excepted.
  KeyText AnyKey(bool enter) {
    std::uint64_t roll = dice_.Below(100);
    if (roll < 40) return Byte(dice_.Between(32, 126));
    if (roll < 60) {
      int b = dice_.Between(1, 31);
      while (b == 3 || (!enter && b == 13)) b = dice_.Between(1, 31);
      return Byte(b);
    }
    if (roll < 72) return Byte(dice_.Between(128, 255));
    if (roll < 87) return Extended(dice_.Pick(kNamedScanCodes));
    if (roll < 93) return Extended(dice_.Pick(kAltLetterCodes));
    return Extended(dice_.Between(0, 255));
  }

  KeyText QuietKey() {
    if (dice_.Percent(40)) return Byte(dice_.Pick(kQuietBytes));
    if (dice_.Percent(15)) return Extended(dice_.Between(84, 113));  // shifted, Ctrl and Alt F keys
    return Extended(dice_.Pick(kQuietScanCodes));
  }

  // A byte that the editor stores in the line.
  char LineByte() {
    std::uint64_t roll = dice_.Below(100);
    if (roll < 75) return static_cast<char>(dice_.Between(32, 126));
    if (roll < 92) return static_cast<char>(dice_.Between(128, 255));
    return static_cast<char>(dice_.Pick(kStoredControlBytes));
  }

  void Erase() { Push(dice_.Percent(60) ? Byte(27) : Byte(21)); }
  void Enter() { Push(Byte(13)); }

  // ------------------------------------------------------------ answers

  // One line answered in one of many ways of typing it.
  void Answer(const std::string& text) {
    std::uint64_t roll = dice_.Below(100);
    if (roll < 50) {
      Type(text);
    } else if (roll < 62) {
      TypePadded(text);
    } else if (roll < 72) {
      for (int n = dice_.Between(1, 12); n > 0; --n) Push(AnyKey(false));
      Erase();
      Type(text);
    } else if (roll < 80) {
      Type(text);
      for (int n = dice_.Between(1, 8); n > 0; --n) Push(QuietKey());
    } else if (roll < 88) {
      TypeWithCorrections(text);
    } else if (roll < 94) {
      TypeMangled(text);
    } else if (roll < 96) {
      LongLine();
      if (dice_.Percent(60)) {
        Erase();
        Type(text);
      }
    } else if (roll < 98) {
      TabAtFullLine();
      if (dice_.Percent(60)) {
        Erase();
        Type(text);
      }
    } else {
      WrappedEdits();
      if (dice_.Percent(70)) {
        Erase();
        Type(text);
      }
    }
    Enter();
  }

  // Blanks before and after, typed as spaces or with Tab, up to a line that
  // wraps over several rows.
  void TypePadded(const std::string& text) {
    int room = 255 - static_cast<int>(text.size());
    int wide = dice_.Percent(25) ? 200 : 12;
    int before = room > 0 ? dice_.Between(0, std::min(room, wide)) : 0;
    int after = room - before > 0 ? dice_.Between(0, std::min(room - before, wide / 2)) : 0;
    auto pad = [&](int n) {
      while (n > 0) {
        if (dice_.Percent(20) && n >= 8) {
          std::size_t length = model_.lineLength();
          Push(Byte(9));
          n -= static_cast<int>(model_.lineLength() - length);
          if (model_.lineLength() == length) break;
        } else {
          Push(Byte(' '));
          --n;
        }
      }
    };
    pad(before);
    Type(text);
    pad(after);
    if (dice_.Percent(30)) Push(dice_.Percent(50) ? Extended(scan::kHome) : Byte(11));
  }

  // Typos put right: a stray byte taken back with Backspace, a byte in the
  // middle deleted with Del, the text typed in insert mode from the front.
  void TypeWithCorrections(const std::string& text) {
    switch (dice_.Below(4)) {
      case 0:
        for (char c : text) {
          if (dice_.Percent(30)) {
            Type(std::string(1, LineByte()));
            Push(Byte(8));
          }
          Type(std::string(1, c));
        }
        break;
      case 1: {
        int junk = dice_.Between(1, 6);
        for (int n = 0; n < junk; ++n) Type(std::string(1, LineByte()));
        Push(Extended(scan::kHome));
        for (int n = 0; n < junk; ++n) Push(Extended(scan::kDel));
        Type(text);
        break;
      }
      case 2: {
        // Typed back to front in insert mode: each byte goes in at the front.
        Type(std::string(1, 'x'));
        Push(Extended(scan::kHome));
        Push(dice_.Percent(50) ? Extended(scan::kIns) : Byte(18));
        for (auto it = text.rbegin(); it != text.rend(); ++it) {
          Type(std::string(1, *it));
          Push(Extended(scan::kLeft));
        }
        Push(Extended(scan::kEnd));
        Push(Byte(8));
        break;
      }
      default:
        Type(text);
        Type(std::string(static_cast<std::size_t>(dice_.Between(1, 20)), 'z'));
        for (int n = static_cast<int>(text.size()); n > 0; --n) Push(Byte(29));
        if (dice_.Percent(50))
          Push(Byte(5));
        else
          Push(Extended(scan::kCtrlEnd));
        break;
    }
  }

  // The text with keys of every kind mixed in, Enter among them.
  void TypeMangled(const std::string& text) {
    for (char c : text) {
      while (dice_.Percent(40)) Push(AnyKey(dice_.Percent(10)));
      Type(std::string(1, c));
    }
    for (int n = dice_.Between(0, 6); n > 0; --n) Push(AnyKey(dice_.Percent(10)));
  }

  // More bytes than a line holds: the bell past 255.
  void LongLine() {
    for (int n = dice_.Between(256, 340); n > 0; --n) Type(std::string(1, LineByte()));
  }

  // Tab on a full (or nearly full) line.
  void TabAtFullLine() {
    int fill = dice_.Percent(60) ? 255 : dice_.Between(240, 254);
    for (int n = 0; n < fill; ++n) Type(std::string(1, LineByte()));
    if (dice_.Percent(30)) {
      Push(Extended(scan::kHome));
      Push(dice_.Percent(50) ? Extended(scan::kIns) : Byte(18));
      Push(Extended(scan::kEnd));
    }
    for (int n = dice_.Between(1, 3); n > 0; --n) Push(Byte(9));
  }

  // A line over several rows, edited all over: words, Home, End, Del,
  // Backspace, insert mode, erase to the end.
  void WrappedEdits() {
    for (int n = dice_.Between(60, 255); n > 0; --n) Type(std::string(1, LineByte()));
    for (int n = dice_.Between(5, 40); n > 0; --n) {
      std::uint64_t roll = dice_.Below(14);
      switch (roll) {
        case 0: Push(dice_.Percent(50) ? Extended(scan::kHome) : Byte(11)); break;
        case 1: Push(dice_.Percent(50) ? Extended(scan::kEnd) : Byte(14)); break;
        case 2: Push(dice_.Percent(50) ? Extended(scan::kCtrlLeft) : Byte(2)); break;
        case 3: Push(dice_.Percent(50) ? Extended(scan::kCtrlRight) : Byte(6)); break;
        case 4: Push(dice_.Percent(50) ? Extended(scan::kLeft) : Byte(29)); break;
        case 5: Push(dice_.Percent(50) ? Extended(scan::kRight) : Byte(28)); break;
        case 6: Push(Extended(scan::kDel)); break;
        case 7: Push(Byte(8)); break;
        case 8: Push(dice_.Percent(50) ? Extended(scan::kIns) : Byte(18)); break;
        case 9: Push(Byte(9)); break;
        case 10: Push(dice_.Percent(80) ? Extended(scan::kCtrlEnd) : Byte(5)); break;
        case 11: Push(QuietKey()); break;
        default: Type(std::string(1, LineByte())); break;
      }
    }
  }

  // ------------------------------------------------------------ texts

  std::string MenuText() {
    std::uint64_t roll = dice_.Below(100);
    if (roll < 2) return dice_.Pick(kQuitMenuAnswers);
    if (roll < 25) return dice_.Pick(kOddMenuAnswers);
    if (roll < 28) return RandomJunk();
    int c = dice_.Between(1, 4);
    std::string d(1, static_cast<char>('0' + c));
    switch (dice_.Below(20)) {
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
      case 11: return d + "0E-1";
      case 12: return d + ".4";
      case 13: return std::string(1, static_cast<char>('0' + c - 1)) + ".6";
      case 14: return d + "." + std::string(static_cast<std::size_t>(dice_.Between(1, 30)), '0');
      default: return d;
    }
  }

  std::string AgainText() {
    if (dice_.Percent(94)) return dice_.Pick(kYesAnswers);
    if (dice_.Percent(20)) return RandomJunk();
    return dice_.Pick(kOtherAnswers);
  }

  // Thousandths of a second in one of the shapes a number can be written.
  std::string Written(std::int64_t milli) {
    std::int64_t whole = milli / 1000, frac = milli % 1000;
    char buffer[64];
    switch (dice_.Below(14)) {
      case 0:
        std::snprintf(buffer, sizeof buffer, "%lld.%02lld", static_cast<long long>(whole),
                      static_cast<long long>(frac / 10));
        break;
      case 1:
        std::snprintf(buffer, sizeof buffer, "%lld.%01lld", static_cast<long long>(whole),
                      static_cast<long long>(frac / 100));
        break;
      case 2:
        std::snprintf(buffer, sizeof buffer, "%lld%03lldE-3", static_cast<long long>(whole),
                      static_cast<long long>(frac));
        break;
      case 3:
        std::snprintf(buffer, sizeof buffer, "%lld%03lldd-03", static_cast<long long>(whole),
                      static_cast<long long>(frac));
        break;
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
      case 8:
        std::snprintf(buffer, sizeof buffer, "%lld.%03lld000000000000000000001",
                      static_cast<long long>(whole), static_cast<long long>(frac));
        break;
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

  std::string WildTime() {
    std::uint64_t roll = dice_.Below(100);
    if (roll < 55) return dice_.Pick(kWildTimes);
    if (roll < 65) return std::string(static_cast<std::size_t>(dice_.Between(19, 250)), '9');
    if (roll < 72) {
      std::string digits;
      for (int n = dice_.Between(10, 250); n > 0; --n)
        digits.push_back(static_cast<char>('0' + dice_.Between(0, 9)));
      if (dice_.Percent(50)) digits.insert(static_cast<std::size_t>(dice_.Between(0, 9)), ".");
      return digits;
    }
    if (roll < 78) return "0." + std::string(static_cast<std::size_t>(dice_.Between(1, 240)), '0') + "1";
    if (roll < 84) {
      char buffer[48];
      std::snprintf(buffer, sizeof buffer, "%d%c%+d", dice_.Between(1, 99), dice_.Percent(50) ? 'E' : 'D',
                    dice_.Between(-400, 400));
      return buffer;
    }
    if (roll < 88) return "1" + std::string(static_cast<std::size_t>(dice_.Between(30, 250)), '0');
    if (roll < 94) {
      static const char kNumberish[] = "0123456789.+-eEdD&hHoO!#%, ";
      std::string text;
      for (int n = dice_.Between(1, 24); n > 0; --n)
        text.push_back(kNumberish[dice_.Below(sizeof kNumberish - 1)]);
      return text;
    }
    return RandomJunk();
  }

  // Times of every shape: mostly a pair of one real run, sometimes a real
  // first time with a wild second, sometimes wild throughout.
  std::string TimeText(bool first) {
    int c = model_.choice();
    bool wild = timePlan_ < 70 ? false : timePlan_ < 85 ? !first : true;
    if (wild) return WildTime();
    if (first) {
      firstMilli_ = c == 4 ? dice_.Between(3500, 12000)
                   : dice_.Percent(10) ? dice_.Pick({1000, 3000, 999, 3001, 1001, 2999})
                                       : dice_.Between(1100, 2600);
      return Written(firstMilli_);
    }
    int low = 0, high = 0;
    switch (c) {
      case 1: low = 2500, high = 3400; break;
      case 2: low = 3800, high = 4900; break;
      case 3: low = 6000, high = 7400; break;
      default:
        if (dice_.Percent(15)) {
          // At the edges of the ratio of the two mile times.
          int ratio = dice_.Pick({1450, 1650, 1449, 1651});
          return Written(firstMilli_ * ratio / 1000);
        }
        low = 1450, high = 1650;
        break;
    }
    return Written(firstMilli_ * dice_.Between(low, high) / 1000);
  }

  std::string RandomJunk() {
    std::string text;
    for (int n = dice_.Between(1, 30); n > 0; --n) text.push_back(LineByte());
    return text;
  }

  Dice dice_;
  std::size_t maxKeys_;
  std::size_t target_ = 0;
  std::optional<std::size_t> breakAt_;
  DialogueModel model_;
  Script script_;
  std::uint64_t timePlan_ = 0;
  std::int64_t firstMilli_ = 1500;
};

// ---------------------------------------------------------------- checks

struct CheckFailed {
  std::string what;
};

// Forwards to a TestBackend and checks the console's model every time the
// console shows it, polls a key or ends.
class CheckingBackend final : public console::Backend {
 public:
  CheckingBackend(const Script& script, std::size_t pollLimit) : pollLimit_(pollLimit) {
    for (const Step& step : script) {
      switch (step.kind) {
        case Step::Kind::Key: keys_.Key(step.key); break;
        case Step::Kind::Break: keys_.Break(); break;
        case Step::Kind::TypedLater: keys_.TypedLater(); break;
      }
    }
  }

  void Watch(const console::Console& watched) { console_ = &watched; }

  void Show(const console::CellGrid& cells, console::CursorView cursor) override {
    CheckModel("Show");
    if (cursor.row < 1 || cursor.row > console::kRows || cursor.column < 1 ||
        cursor.column > console::kColumns)
      Fail("Show: cursor shown at row " + std::to_string(cursor.row) + ", column " +
           std::to_string(cursor.column));
    keys_.Show(cells, cursor);
  }

  std::optional<KeyText> PollKey(std::chrono::milliseconds wait) override {
    if (++polls_ > pollLimit_)
      Fail("no end after " + std::to_string(pollLimit_) + " polls for keys");
    CheckModel("PollKey");
    NoteEditorScrolls();
    std::optional<KeyText> key = keys_.PollKey(wait);
    if (key && !key->empty()) ++keysDelivered_;
    return key;
  }

  console::InputState Input() const override { return keys_.Input(); }
  bool TakeBreak() override { return keys_.TakeBreak(); }
  void FlushKeys() override { keys_.FlushKeys(); }
  void Bell() override { keys_.Bell(); }
  void ShortPause() override {}
  void ScreenCleared(const console::CellGrid& before) override {
    CheckModel("ClearScreen");
    (void)before;  // the test backend would keep every screen; the fuzzer needs none
  }
  void ProgramEnding(const console::CellGrid& last, console::CursorView cursor) override {
    CheckModel("end");
    keys_.ProgramEnding(last, cursor);
  }

  bool ended() const { return keys_.ended; }
  std::size_t keysDelivered() const { return keysDelivered_; }
  // How often a line being edited scrolled the text view, for --stats.
  std::uint64_t editorScrolls() const { return editorScrolls_; }

 private:
  [[noreturn]] void Fail(const std::string& what) { throw CheckFailed{what}; }

  void NoteEditorScrolls() {
    if (!console_) return;
    if (console_->cursorShape() != console::CursorShape::Hidden)
      editorScrolls_ += console_->scrollCount() - scrollsSeen_;
    scrollsSeen_ = console_->scrollCount();
  }

  void CheckModel(const char* where) {
    if (!console_) return;
    const console::Console& c = *console_;
    auto state = [&] {
      return std::string(where) + ": cursor row " + std::to_string(c.cursorRow()) + ", column " +
             std::to_string(c.cursorColumn()) + ", colours " + std::to_string(c.foreground()) +
             " on " + std::to_string(c.background()) + ", attribute " +
             std::to_string(c.attribute());
    };
    if (c.cursorRow() < 1 || c.cursorRow() > console::kRows) Fail(state() + ": row out of range");
    if (c.cursorColumn() < 1 || c.cursorColumn() > console::kColumns + 1)
      Fail(state() + ": column out of range");
    if (c.foreground() < 0 || c.foreground() > 31 || c.background() < 0 || c.background() > 15)
      Fail(state() + ": colour out of range");
    int expected = (c.foreground() >= 16 ? 128 : 0) + 16 * (c.background() % 8) + c.foreground() % 16;
    if (c.attribute() != expected) Fail(state() + ": attribute does not match the colours");
    console::CursorView view = c.cursorView();
    if (view.row != c.cursorRow() ||
        view.column != std::min(c.cursorColumn(), static_cast<int>(console::kColumns)))
      Fail(state() + ": cursor view at row " + std::to_string(view.row) + ", column " +
           std::to_string(view.column));
  }

  console::TestBackend keys_;
  const console::Console* console_ = nullptr;
  std::size_t pollLimit_;
  std::size_t polls_ = 0;
  std::size_t keysDelivered_ = 0;
  std::uint64_t editorScrolls_ = 0;
  std::uint64_t scrollsSeen_ = 0;
};

// A sequence may poll this many times more than it has keys: the empty
// polls of the final waits and of a Ctrl+Break in the queue.
constexpr std::size_t kPollSlack = 32;
constexpr unsigned kSecondsPerSequence = 10;

struct Outcome {
  bool passed = true;
  std::string what;
  std::uint64_t editorScrolls = 0;
};

Outcome RunScript(const Script& script, std::size_t expectedKeysRead, bool checkWalk) {
  CheckingBackend backend(script, script.size() + kPollSlack);
  console::Console screen(backend);
  backend.Watch(screen);
  Outcome outcome = [&]() -> Outcome {
    try {
      sprintova::dialogue::RunProgram(screen);
      return {false, "the program returned instead of ending"};
    } catch (const console::ProgramEnd& end) {
      if (end.status != 0) return {false, "ended with status " + std::to_string(end.status)};
      if (!backend.ended()) return {false, "ended without telling the backend"};
      if (checkWalk && backend.keysDelivered() != expectedKeysRead)
        return {false, "the program read " + std::to_string(backend.keysDelivered()) +
                           " keys where the walk expected " + std::to_string(expectedKeysRead)};
      return {};
    } catch (const CheckFailed& failed) {
      return {false, failed.what};
    } catch (const std::exception& e) {
      return {false, std::string("exception: ") + e.what()};
    } catch (...) {
      return {false, "unknown exception"};
    }
  }();
  outcome.editorScrolls = backend.editorScrolls();
  return outcome;
}

struct Built {
  Script script;
  DialogueModel walk;  // what the model expects the program to do with it
};

// The walk through the program that the model expects from `script`.
DialogueModel Replay(const Script& script) {
  DialogueModel model;
  for (const Step& step : script) {
    switch (step.kind) {
      case Step::Kind::Key: model.Key(step.key); break;
      case Step::Kind::Break: model.Break(); break;
      case Step::Kind::TypedLater: model.TypedLater(); break;
    }
  }
  return model;
}

std::size_t KeysRead(const Script& script) { return Replay(script).keysRead(); }

Built BuildScript(std::uint64_t seed, std::size_t maxKeys) {
  Script script = ScriptBuilder(seed, maxKeys).Build();
  DialogueModel walk = Replay(script);
  return {std::move(script), walk};
}

// ---------------------------------------------------------------- dying

// The exit status of a process whose sequence stopped asking for keys.
constexpr int kHungStatus = 86;

extern "C" void OnAlarm(int) { _exit(kHungStatus); }

// How a process that ran a sequence ended, in words.
std::string DeathOf(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == kHungStatus)
    return "hung: no key asked for within " + std::to_string(kSecondsPerSequence) + " s";
  if (WIFEXITED(status))
    return "died with exit status " + std::to_string(WEXITSTATUS(status)) +
           " (a sanitizer report above?)";
  if (WIFSIGNALED(status))
    return std::string("died of signal ") + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "died";
}

// ---------------------------------------------------------------- minimising

// Runs one script in a child process, so that crashes, sanitizer reports and
// hangs count as failures too. The category keeps a shrink on the failure
// it started from.
int FailureCategory(const Script& script, bool checkWalk) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stderr)) _exit(1);
    std::signal(SIGALRM, OnAlarm);
    alarm(kSecondsPerSequence);
    Outcome outcome = RunScript(script, KeysRead(script), checkWalk);
    if (outcome.passed) _exit(0);
    std::string_view what = outcome.what;
    if (what.starts_with("no end after")) _exit(10);
    if (what.starts_with("the program read")) _exit(11);
    if (what.starts_with("exception")) _exit(12);
    _exit(13);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 200 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

Script Minimise(Script script, bool checkWalk) {
  int category = FailureCategory(script, checkWalk);
  if (category == 0) return script;
  // Remove chunks, halving their size down to single steps.
  for (std::size_t chunk = std::max<std::size_t>(1, script.size() / 2);; chunk /= 2) {
    for (std::size_t start = 0; start < script.size();) {
      Script shorter = script;
      shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(start),
                    shorter.begin() + static_cast<std::ptrdiff_t>(std::min(script.size(), start + chunk)));
      if (FailureCategory(shorter, checkWalk) == category)
        script = std::move(shorter);
      else
        start += chunk;
    }
    if (chunk == 1) break;
  }
  return script;
}

// ---------------------------------------------------------------- main

struct Options {
  std::uint64_t firstSeed = 1;
  std::uint64_t count = 1000;
  std::size_t maxKeys = 600;
  bool verbose = false;
  bool checkWalk = false;
  bool minimise = false;
  bool stats = false;
};

struct Totals {
  std::uint64_t sequences = 0, keys = 0, editorScrolls = 0, sequencesWithEditorScrolls = 0;
  DialogueModel::Tally walk;
  void Add(const Built& built, const Outcome& outcome) {
    ++sequences;
    editorScrolls += outcome.editorScrolls;
    if (outcome.editorScrolls > 0) ++sequencesWithEditorScrolls;
    keys += built.script.size();
    const DialogueModel::Tally& t = built.walk.tally();
    walk.linesRead += t.linesRead;
    walk.linesRefused += t.linesRefused;
    walk.pairsAccepted += t.pairsAccepted;
    walk.pairsRejected += t.pairsRejected;
    walk.breaks += t.breaks;
    walk.quits += t.quits;
  }
  void Print() const {
    std::printf("fuzz: %llu keys in %llu sequences; %llu lines read, %llu asked again; "
                "%llu pairs calculated, %llu refused; %llu breaks, %llu quits; "
                "%llu scrolls while editing, in %llu sequences\n",
                U(keys), U(sequences), U(walk.linesRead), U(walk.linesRefused),
                U(walk.pairsAccepted), U(walk.pairsRejected), U(walk.breaks), U(walk.quits),
                U(editorScrolls), U(sequencesWithEditorScrolls));
  }
  static unsigned long long U(std::uint64_t n) { return static_cast<unsigned long long>(n); }
};

bool ParseNumber(const char* text, std::uint64_t& value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long parsed = std::strtoull(text, &end, 10);
  if (errno || *end || text[0] == '-') return false;
  value = parsed;
  return true;
}

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s --first-seed N --count M [--max-keys K] [--verbose] [--check-walk] "
               "[--minimise] [--stats]\n"
               "  --max-keys K   at most K keys per sequence (default 600)\n"
               "  --verbose      write each seed to stderr before it runs\n"
               "  --check-walk   also fail when the program reads a different number of keys\n"
               "                 than the model of the dialogue expects\n"
               "  --minimise     shrink each failing sequence (one child process per try)\n"
               "  --stats        say what the walks went through\n",
               program);
  return 2;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::uint64_t value = 0;
    auto number = [&](auto& target) {
      if (i + 1 >= argc || !ParseNumber(argv[i + 1], value)) return false;
      target = static_cast<std::remove_reference_t<decltype(target)>>(value);
      ++i;
      return true;
    };
    if (arg == "--first-seed") {
      if (!number(options.firstSeed)) return std::nullopt;
    } else if (arg == "--count") {
      if (!number(options.count)) return std::nullopt;
    } else if (arg == "--max-keys") {
      if (!number(options.maxKeys) || options.maxKeys == 0) return std::nullopt;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--check-walk") {
      options.checkWalk = true;
    } else if (arg == "--minimise") {
      options.minimise = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// Shared between the supervisor and the worker process that runs the
// sequences, so that the seed that killed a worker is known.
struct Progress {
  std::uint64_t running = 0;  // the seed being built or run
  std::uint64_t next = 0;     // the first seed not yet done
  std::uint64_t passed = 0, failed = 0;
  Totals totals;
};

void PrintFailure(std::uint64_t seed, const std::string& what) {
  std::printf("fuzz: seed %llu %s\n", Totals::U(seed), what.c_str());
  std::fflush(stdout);
}

void PrintKeys(const Options& options, std::uint64_t seed, const Script& script) {
  std::printf("fuzz: keys (%zu): %s\n", script.size(), Describe(script).c_str());
  if (options.minimise) {
    Script small = Minimise(script, options.checkWalk);
    std::printf("fuzz: minimised (%zu): %s\n", small.size(), Describe(small).c_str());
  }
  std::printf("fuzz: to run it again: --first-seed %llu --count 1 --max-keys %zu\n",
              Totals::U(seed), options.maxKeys);
  std::fflush(stdout);
}

// The worker: runs the seeds from progress.next up to `end`.
void RunSeeds(const Options& options, std::uint64_t end, Progress& progress) {
  std::signal(SIGALRM, OnAlarm);
  const std::uint64_t first = progress.next;
  for (std::uint64_t seed = first; seed < end; ++seed) {
    progress.running = seed;
    if (options.verbose) std::fprintf(stderr, "seed %llu\n", Totals::U(seed));
    Built built = BuildScript(seed, options.maxKeys);
    alarm(kSecondsPerSequence);
    Outcome outcome = RunScript(built.script, built.walk.keysRead(), options.checkWalk);
    alarm(0);
    progress.totals.Add(built, outcome);
    if (outcome.passed) {
      ++progress.passed;
    } else {
      ++progress.failed;
      PrintFailure(seed, "failed: " + outcome.what);
      PrintKeys(options, seed, built.script);
    }
    progress.next = seed + 1;
  }
  // Checking after every sequence would double the time; once per worker
  // names the range, and --count 1 runs then find the seed.
  if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check()) {
    ++progress.failed;
    std::printf("fuzz: memory leaked in seeds %llu..%llu (see the report above)\n",
                Totals::U(first), Totals::U(end - 1));
  }
  std::fflush(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return Usage(argv[0]);
  const std::uint64_t end = options->firstSeed + options->count;
  if (end < options->firstSeed) return Usage(argv[0]);

  void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::perror("fuzz: mmap");
    return 2;
  }
  auto* progress = new (shared) Progress;
  progress->next = options->firstSeed;

  // A crash, a sanitizer report or a hang ends the worker; the supervisor
  // names the seed it was running and starts a new worker after it.
  while (progress->next < end) {
    std::fflush(nullptr);
    pid_t worker = fork();
    if (worker < 0) {
      std::perror("fuzz: fork");
      return 2;
    }
    if (worker == 0) {
      RunSeeds(*options, end, *progress);
      _exit(0);
    }
    int status = 0;
    if (waitpid(worker, &status, 0) < 0) {
      std::perror("fuzz: waitpid");
      return 2;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && progress->next >= end) break;
    std::uint64_t seed = progress->running;
    ++progress->failed;
    progress->next = seed + 1;
    PrintFailure(seed, DeathOf(status));
    PrintKeys(*options, seed, BuildScript(seed, options->maxKeys).script);
  }

  if (options->stats) progress->totals.Print();
  std::printf("fuzz: %llu passed, %llu failed\n", Totals::U(progress->passed),
              Totals::U(progress->failed));
  return progress->failed == 0 ? 0 : 1;
}
