// The terminal backend: the console's cells shown through ncursesw, keys read
// back as PC key texts, and the terminal handed back exactly as it was found
// however the program ends.
//
// Decisions that shape this file:
// - Output is Unicode: every cell byte is drawn as its code page 437 glyph,
//   in a UTF-8 character type where there is one (locale.hpp).
//   Without any UTF-8 locale, bytes outside printable ASCII show as '?'.
// - ncurses draws on the alternate screen where the terminal has one. When
//   the program ends, the alternate screen is left and the last screen is
//   written again onto the normal screen in plain terminfo sequences, so it
//   stays readable with the shell's prompt below it. Without an alternate
//   screen the screen simply stays and the cursor is put below it.
// - Keys are read from the terminal as bytes and cut into whole keys by
//   key_decoder.hpp, not by curses, which splits a sequence it does not know
//   into an Esc and typed text. curses still switches the keypad to the mode
//   that the description's key strings are written for.
// - A wait for a key sleeps in poll until a key, a signal or the wake pipe
//   (a break, a continue, a resize) ends it; nothing wakes it otherwise.
// - Signals (terminal_lease.hpp): a continue or a resize only wakes the
//   wait, and the screen is drawn again inside PollKey, from the cells it
//   was last given. Suspend, terminating and crashing signals hand the
//   terminal back from what this file gives the lease in advance: the bytes
//   that leave it and the last screen as it is to stay. They are held off
//   while ncurses writes.
// - Everything written to the terminal goes through ncurses, which writes
//   to the file descriptor itself, so traffic is measured from outside (the
//   end-to-end tests let tmux copy the pane's output to a file).

#include "terminal/curses_terminal.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include "process/messages.hpp"
#include "process/signals.hpp"
#include "process/utf8.hpp"
#include "terminal/colours.hpp"
#include "terminal/cp437.hpp"
#include "terminal/final_screen.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/terminfo_keys.hpp"
#include "terminal/locale.hpp"
#include "terminal/terminal_lease.hpp"

// Last, and without its function-like macros, which would clash with
// member functions of the standard library (erase, clear, move, timeout).
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace sprintova::terminal {

using console::Backend;
using console::Cell;
using console::CellGrid;
using console::CursorShape;
using console::CursorView;
using console::InputState;
using console::KeyText;
using console::kColumns;
using console::kRows;

namespace {

// ---------------------------------------------------------------------------
// Terminal capabilities.

std::string Capability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return {};
  return text;
}

// Terminfo strings may carry padding ("$<2>"), which only tputs understands;
// modern terminals need none, so it is dropped from strings written directly.
std::string WithoutPadding(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    plain.push_back(text[i]);
  }
  return plain;
}

std::string Parameterised(const std::string& format, int value) {
  if (format.empty()) return {};
  const char* text = tiparm(format.c_str(), value);
  return text ? WithoutPadding(text) : std::string{};
}

std::string Parameterised(const std::string& format, int first, int second) {
  if (format.empty()) return {};
  const char* text = tiparm(format.c_str(), first, second);
  return text ? WithoutPadding(text) : std::string{};
}

// The looks are given in the terminal's colour numbers, which are curses's.
static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
              COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7);

constexpr std::string_view kNoticeFormat[] = {"Sprintova needs 80 x 25;", "this terminal is "};

// How long the rest of a key's sequence may take after its Esc. A terminal
// sends a key's bytes at once; a person does not type Esc and the next key
// this close together.
constexpr std::chrono::milliseconds kEscapeDelay{25};

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------

class CursesTerminal final : public Backend {
 public:
  CursesTerminal(std::unique_ptr<TerminalLease> lease, SCREEN* screen, bool utf8)
      : lease_(std::move(lease)), screen_(screen), utf8_(utf8) {}
  ~CursesTerminal() override;

  void Start();

  void Show(const CellGrid& cells, CursorView cursor) override;
  std::optional<KeyText> PollKey(std::chrono::milliseconds wait) override;
  InputState Input() const override { return ended_ ? InputState::Ended : InputState::Open; }
  bool TakeBreak() override { return terminal::TakeBreak(); }
  void FlushKeys() override;
  void Bell() override;
  void ShortPause() override;
  void ProgramEnding(const CellGrid& last, CursorView cursor) override;

 private:
  void SetUpModes();
  void SetUpColours();
  void SetUpGlyphs();
  void SetUpKeys();
  void PrepareRescue();

  void Draw();
  void DrawNotice();
  void PutCell(int row, int column, const Cell& cell);
  std::string ShowCursor(CursorView cursor);
  short PairFor(short foreground, short background);

  bool ReadTyped();
  std::optional<KeyText> TakeTypedKey(bool complete);
  bool EscapeDelayOver() const;
  int PollTimeout(std::chrono::milliseconds wait, Clock::time_point start) const;
  void HandleEvents();
  void ReturnFromShell();
  void Resume();
  void Resize();

  std::string FinalText() const;
  void PublishFinalText();

  std::unique_ptr<TerminalLease> lease_;
  SCREEN* screen_;
  bool utf8_;
  bool alternateScreen_ = false;
  Palette palette_ = Palette::Mono;
  std::array<std::array<short, 8>, 16> pairs_{};
  short nextPair_ = 1;
  std::array<wchar_t, 256> glyph_{};
  std::array<std::string, 256> glyphText_{};  // the same glyphs, as bytes for the normal screen
  std::array<std::string, 256> attributeText_{};
  std::string resetAttributes_;
  std::string cursorShapeFormat_;
  std::string cursorAddressFormat_;
  std::string enterTerminal_;  // smcup and smkx, for the return from the shell
  KeySequences sequences_;
  std::string typed_;  // bytes read from the terminal, not yet taken as keys
  std::optional<Clock::time_point> unfinishedSince_;  // when typed_ began to end in half a key

  CellGrid cells_{};  // the model as last given
  CursorView cursor_{};
  CellGrid shown_{};  // what stdscr holds
  CursorView shownCursor_{};
  bool fullRedraw_ = true;
  bool shapeKnown_ = false;
  CursorShape shownShape_ = CursorShape::Hidden;
  bool tooSmall_ = false;
  bool ended_ = false;
};

void CursesTerminal::Start() {
  set_term(screen_);
  alternateScreen_ = !Capability("smcup").empty();
  SetUpModes();
  SetUpColours();
  SetUpGlyphs();
  SetUpKeys();
  PrepareRescue();
  Resize();
}

// Ctrl+C stays the interrupt (it is Ctrl+Break) and Ctrl+Z the suspend key;
// the quit character, flow control and literal-next give way, so that
// Ctrl+\, Ctrl+S, Ctrl+Q, Ctrl+V and Ctrl+O reach the program as codes.
void CursesTerminal::SetUpModes() {
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);  // the keypad transmit mode, which the key strings assume
  idlok(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  typeahead(-1);  // an update is never cut short to look for typed keys
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN | ECHO | ICANON);
    modes.c_lflag |= ISIG;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VLNEXT] = _POSIX_VDISABLE;
    modes.c_cc[VDISCARD] = _POSIX_VDISABLE;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  }
  def_prog_mode();
}

void CursesTerminal::SetUpColours() {
  resetAttributes_ = WithoutPadding(Capability("sgr0"));
  std::string bold = WithoutPadding(Capability("bold"));
  std::string blink = WithoutPadding(Capability("blink"));
  std::string reverse = WithoutPadding(Capability("rev"));
  std::string foreground = Capability("setaf");
  std::string background = Capability("setab");
  // NO_COLOR, set and not empty, asks for no colours at all: the screen is
  // drawn as on a terminal without them, bold, reverse and blink kept.
  const char* noColour = std::getenv("NO_COLOR");
  const bool coloursWanted = noColour == nullptr || *noColour == '\0';
  if (coloursWanted && has_colors() && start_color() == OK && COLOR_PAIRS > 1)
    palette_ = COLORS >= 16 ? Palette::Sixteen : Palette::Eight;
  if (foreground.empty() || background.empty()) palette_ = Palette::Mono;
  for (auto& row : pairs_) row.fill(-1);

  for (int attribute = 0; attribute < 256; ++attribute) {
    TerminalLook look = LookOf(static_cast<std::uint8_t>(attribute), palette_);
    std::string text = resetAttributes_;
    if (look.bold) text += bold;
    if (look.reverse) text += reverse;
    if (palette_ != Palette::Mono) {
      text += Parameterised(foreground, look.foreground);
      text += Parameterised(background, look.background);
    }
    if (look.blink) text += blink;
    attributeText_[attribute] = text;
  }
}

void CursesTerminal::SetUpGlyphs() {
  for (int byte = 0; byte < 256; ++byte) {
    char32_t codePoint = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    bool printable = codePoint < 128 || (utf8_ && wcwidth(static_cast<wchar_t>(codePoint)) == 1);
    if (!printable) codePoint = U'?';
    glyph_[byte] = static_cast<wchar_t>(codePoint);
    glyphText_[byte].clear();
    process::AppendUtf8(glyphText_[byte], codePoint);
  }
}

// Keys the terminal names are found through their terminfo strings; any
// other sequence is read by xterm's scheme.
void CursesTerminal::SetUpKeys() {
  sequences_ = KnownSequences(
      [](std::string_view capability) { return Capability(std::string(capability).c_str()); });
  cursorShapeFormat_ = Capability("Ss");
  cursorAddressFormat_ = Capability("cup");
}

void CursesTerminal::PrepareRescue() {
  std::string leave = resetAttributes_ + WithoutPadding(Capability("cnorm")) +
                      WithoutPadding(Capability("rmkx")) + WithoutPadding(Capability("rmcup"));
  enterTerminal_ = WithoutPadding(Capability("smcup")) + WithoutPadding(Capability("smkx"));
  // The description's reset, then shape 0, which asks for the terminal's own
  // default: many descriptions reset to a steady block (xterm's among them),
  // whatever shape the user gave their terminal.
  lease_->Open(leave, WithoutPadding(Capability("Se")) + Parameterised(cursorShapeFormat_, 0));
  PublishFinalText();
}

// ---------------------------------------------------------------------------
// Drawing.

// Pairs are made as colours first appear, since an 8-colour terminal may
// have fewer pairs than the 64 combinations. Pair 0 is light grey on black:
// without default colours ncurses sends it as those two colours, and since it
// returns to pair 0 after every update, text in it needs no colour changes.
short CursesTerminal::PairFor(short foreground, short background) {
  if (foreground == COLOR_WHITE && background == COLOR_BLACK) return 0;
  short& pair = pairs_[static_cast<std::size_t>(foreground)][static_cast<std::size_t>(background)];
  if (pair >= 0) return pair;
  if (nextPair_ >= COLOR_PAIRS || init_pair(nextPair_, foreground, background) != OK) return 0;
  pair = nextPair_++;
  return pair;
}

void CursesTerminal::PutCell(int row, int column, const Cell& cell) {
  TerminalLook look = LookOf(cell.attribute, palette_);
  attr_t attributes = look.blink ? A_BLINK : A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.reverse) attributes |= A_REVERSE;
  short pair = palette_ == Palette::Mono ? 0 : PairFor(look.foreground, look.background);
  wchar_t text[2] = {look.hidden ? L' ' : glyph_[cell.ch], L'\0'};
  cchar_t shown;
  setcchar(&shown, text, attributes, pair, nullptr);
  mvwadd_wch(stdscr, row, column, &shown);
}

// Returns what must follow the update to set the cursor's shape.
std::string CursesTerminal::ShowCursor(CursorView cursor) {
  std::string shape;
  if (!shapeKnown_ || cursor.shape != shownShape_) {
    if (cursor.shape == CursorShape::Hidden) {
      curs_set(0);
    } else if (!cursorShapeFormat_.empty()) {
      // Underline for overwrite and a block for insert, as the PC shows them.
      shape = Parameterised(cursorShapeFormat_, cursor.shape == CursorShape::Insert ? 1 : 3);
      lease_->CursorShapeChanged();
      curs_set(1);
    } else if (cursor.shape == CursorShape::Insert) {
      if (curs_set(2) == ERR) curs_set(1);
    } else {
      curs_set(1);
    }
    shownShape_ = cursor.shape;
    shapeKnown_ = true;
  }
  leaveok(stdscr, cursor.shape == CursorShape::Hidden ? TRUE : FALSE);
  if (cursor.shape != CursorShape::Hidden) wmove(stdscr, cursor.row - 1, cursor.column - 1);
  return shape;
}

void CursesTerminal::DrawNotice() {
  std::string size = std::string(kNoticeFormat[1]) + std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, kNoticeFormat[0].data(), static_cast<int>(kNoticeFormat[0].size()));
  if (LINES > 1) mvwaddnstr(stdscr, 1, 0, size.c_str(), static_cast<int>(size.size()));
  curs_set(0);
  shapeKnown_ = false;
  leaveok(stdscr, TRUE);
  clearok(curscr, TRUE);
  wrefresh(stdscr);
}

void CursesTerminal::Draw() {
  process::EndSignalsHeld held;
  if (tooSmall_) {
    if (fullRedraw_) DrawNotice();
    fullRedraw_ = false;
    return;
  }
  bool changed = fullRedraw_ || !shapeKnown_ || !(cursor_ == shownCursor_);
  if (fullRedraw_) werase(stdscr);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = cells_[row][column];
      if (!fullRedraw_ && cell == shown_[row][column]) continue;
      PutCell(row, column, cell);
      shown_[row][column] = cell;
      changed = true;
    }
  if (!changed) return;
  if (fullRedraw_) clearok(curscr, TRUE);
  std::string shape = ShowCursor(cursor_);
  wrefresh(stdscr);
  WriteToTerminal(shape);
  shownCursor_ = cursor_;
  fullRedraw_ = false;
}

void CursesTerminal::Show(const CellGrid& cells, CursorView cursor) {
  HandleEvents();
  if (!(cells == cells_) || !(cursor == cursor_)) {
    cells_ = cells;
    cursor_ = cursor;
    PublishFinalText();
  }
  Draw();
}

void CursesTerminal::Bell() {
  process::EndSignalsHeld held;
  beep();
}

void CursesTerminal::ShortPause() { poll(nullptr, 0, 200); }

void CursesTerminal::ProgramEnding(const CellGrid& last, CursorView cursor) {
  cells_ = last;
  cursor_ = cursor;
  PublishFinalText();
  if (!alternateScreen_) Draw();  // this screen is the one that stays
}

// ---------------------------------------------------------------------------
// The last screen, for the normal screen.

std::string CursesTerminal::FinalText() const {
  const int keep = RowsThatStay(cells_, cursor_.row);
  if (!alternateScreen_) {
    // The screen stays as it is; the prompt goes below it.
    if (tooSmall_ || keep >= LINES) return Parameterised(cursorAddressFormat_, LINES - 1, 0) + "\r\n";
    return Parameterised(cursorAddressFormat_, keep, 0);
  }
  return RowsAsTerminalText(cells_, keep, std::min(kColumns, COLS),
                            {attributeText_, glyphText_, resetAttributes_});
}

void CursesTerminal::PublishFinalText() {
  lease_->SetFinalScreen(FinalText());
}

// ---------------------------------------------------------------------------
// Keys and the events that arrive while waiting for them.

// Reads what the terminal has sent, without waiting; false when nothing was
// there. A terminal that reports the end of its input has gone away.
bool CursesTerminal::ReadTyped() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0) return false;
  char buffer[512];
  ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
  if (count > 0) {
    typed_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }
  if (count == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
  return false;
}

bool CursesTerminal::EscapeDelayOver() const {
  return unfinishedSince_ && Clock::now() >= *unfinishedSince_ + kEscapeDelay;
}

// The next whole key among the bytes typed so far. Keys the PC has no code
// for, and bytes that are no key at all, ring the bell and are dropped.
std::optional<KeyText> CursesTerminal::TakeTypedKey(bool complete) {
  while (!typed_.empty()) {
    DecodedKey decoded = DecodeKey(typed_, sequences_, utf8_, complete);
    if (decoded.reading == KeyReading::Unfinished) {
      if (!unfinishedSince_) unfinishedSince_ = Clock::now();
      return std::nullopt;
    }
    typed_.erase(0, decoded.length);
    unfinishedSince_.reset();
    if (decoded.reading == KeyReading::Key) return decoded.key;
    Bell();
  }
  return std::nullopt;
}

// Milliseconds for poll: until the wait is over or, with half a key typed,
// until its escape delay is; -1 for no limit.
int CursesTerminal::PollTimeout(std::chrono::milliseconds wait, Clock::time_point start) const {
  using std::chrono::ceil;
  using std::chrono::milliseconds;
  Clock::time_point now = Clock::now();
  std::optional<Clock::time_point> until;
  if (wait.count() >= 0) until = start + wait;
  if (unfinishedSince_) {
    Clock::time_point escape = *unfinishedSince_ + kEscapeDelay;
    until = until ? std::min(*until, escape) : escape;
  }
  if (!until) return -1;
  if (*until <= now) return 0;
  return static_cast<int>(ceil<milliseconds>(*until - now).count());
}

// A lone Esc, or any sequence cut short, is taken as it stands once nothing
// more has come within the escape delay; bytes that came meanwhile, even if
// they were read late, belong to it.
std::optional<KeyText> CursesTerminal::PollKey(std::chrono::milliseconds wait) {
  HandleEvents();
  const Clock::time_point start = Clock::now();
  for (;;) {
    bool more = ReadTyped();
    bool complete = ended_ || (!more && EscapeDelayOver());
    if (std::optional<KeyText> key = TakeTypedKey(complete)) return key;
    if (ended_) return std::nullopt;
    int timeout = PollTimeout(wait, start);
    if (timeout == 0) {
      if (unfinishedSince_ && EscapeDelayOver()) continue;  // the half key stands as it is
      return std::nullopt;
    }
    const int wakeRead = lease_->WakeRead();
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    int ready = poll(watched, wakeRead >= 0 ? 2 : 1, timeout);
    if (ready < 0 && errno != EINTR && errno != EAGAIN) ended_ = true;  // no way left to wait
    bool woken = ready < 0 || (wakeRead >= 0 && (watched[1].revents & POLLIN));
    if (woken) {  // a break, a continue or a resize: the caller looks
      if (wakeRead >= 0) process::DrainWakePipe(wakeRead);
      HandleEvents();
      return std::nullopt;
    }
    if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(watched[0].revents & POLLIN))
      ended_ = true;
  }
}

void CursesTerminal::FlushKeys() {
  flushinp();
  typed_.clear();
  unfinishedSince_.reset();
}

void CursesTerminal::HandleEvents() {
  if (TakeReturnFromShell()) ReturnFromShell();
  if (TakeContinue()) Resume();
  if (TakeResize()) Resize();
}

// Back from a suspend: the terminal is as the shell had it, while ncurses
// still believes in the screen it drew; both are brought back in line.
void CursesTerminal::ReturnFromShell() {
  {
    process::EndSignalsHeld held;
    WriteToTerminal(enterTerminal_);
    // The shell left plain attributes and a visible cursor; ncurses is told
    // so by a change it has to send out in full.
    vid_attr(A_BOLD, 0, nullptr);
    vid_attr(A_NORMAL, 0, nullptr);
    curs_set(1);
  }
  Resume();
}

// Any continue, also after a stop that did not pass through the suspend key:
// the modes again, and the whole screen drawn from the model.
void CursesTerminal::Resume() {
  {
    process::EndSignalsHeld held;
    reset_prog_mode();
  }
  Resize();
}

void CursesTerminal::Resize() {
  winsize size{};
  {
    process::EndSignalsHeld held;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resize_term(size.ws_row, size.ws_col);  // resizeterm would queue a KEY_RESIZE as well
  }
  tooSmall_ = LINES < kRows || COLS < kColumns;
  fullRedraw_ = true;
  shapeKnown_ = false;
  PublishFinalText();
  Draw();
}

// The lease, a member, then puts the signals back and closes the pipe.
CursesTerminal::~CursesTerminal() {
  lease_->HandBack([] { endwin(); }, FinalText());
  process::EndSignalsHeld held;
  delscreen(screen_);
}

// Said once, before the first screen: the person at a terminal whose type
// is unknown gets plain text and should know why, and what would help.
void SayTerminalTypeUnknown(const char* type) {
  std::string what = type == nullptr || *type == '\0'
                         ? std::string("TERM is not set")
                         : "TERM=" + std::string(type) + " has no terminfo entry here";
  process::Say(what +
               ", so the screens come as plain text. Set TERM to the type of your "
               "terminal, such as xterm-256color.");
}

}  // namespace

std::unique_ptr<Backend> OpenCursesTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    SayTerminalTypeUnknown(type);
    return nullptr;
  }

  // Looked up apart first: a terminal that newterm refuses costs memory that
  // ncurses never gives back.
  int lookup = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &lookup) != OK) {
    SayTerminalTypeUnknown(type);
    return nullptr;
  }
  bool addressable = !Capability("cup").empty() && tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
  del_curterm(cur_term);
  if (!addressable) return nullptr;

  std::string startLocale = std::setlocale(LC_CTYPE, nullptr);
  bool utf8 = ChooseUtf8Locale();

  // Ours first, so that ncurses leaves these signals alone.
  auto lease = std::make_unique<TerminalLease>();
  use_tioctl(TRUE);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen != nullptr) {
    auto terminal = std::make_unique<CursesTerminal>(std::move(lease), screen, utf8);
    terminal->Start();
    return terminal;
  }
  lease.reset();
  std::setlocale(LC_CTYPE, startLocale.c_str());
  return nullptr;
}

}  // namespace sprintova::terminal
