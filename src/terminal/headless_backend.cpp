#include "terminal/headless_backend.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "process/descriptors.hpp"
#include "process/signals.hpp"
#include "process/utf8.hpp"
#include "terminal/cp437.hpp"

namespace sprintova::terminal {

using console::Cell;
using console::CellGrid;
using console::CellRow;
using console::CursorView;
using console::InputState;
using console::IsBlank;
using console::KeyText;

namespace {

constexpr int kBreak[] = {SIGINT};

}  // namespace

KeySource KeySourceOf(int fd) {
  if (isatty(fd) != 1) return KeySource::File;
  termios modes{};
  if (tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ICANON) != 0) return KeySource::TerminalLines;
  return KeySource::Terminal;
}

HeadlessBackend::HeadlessBackend(int inputFd, int outputFd, KeySource keys, bool outputClosed)
    : inputFd_(inputFd), outputFd_(outputFd), keys_(keys), outputClosed_(outputClosed) {
  wakeRead_ = process::OpenWakePipe();
  process::React(kBreak, process::Reaction::Note);
}

HeadlessBackend::~HeadlessBackend() {
  process::ReactAsBefore(kBreak);
  process::CloseWakePipe(wakeRead_);
}

namespace {

// Each byte of a cell as UTF-8 of the glyph the screen shows for it: ASCII
// as itself, control bytes and 127..255 as code page 437 draws them, so
// that what is written is always UTF-8 with no control byte in it.
struct Glyphs {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> length{};
  Glyphs() {
    for (int byte = 0; byte < 256; ++byte) {
      std::string text;
      process::AppendUtf8(text, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
      text.copy(bytes[byte].data(), text.size());
      length[byte] = static_cast<std::uint8_t>(text.size());
    }
  }
};

// A cell of byte 0 shows as a blank too.
bool ShowsBlank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }

}  // namespace

// Written once per finished screen, so it is built in place: each row up to
// its last character that is not a blank, then its line feed.
std::string ScreenText(const CellGrid& cells) {
  static const Glyphs glyphs;
  constexpr std::string_view kScreenEnd = "\f\n";
  constexpr std::size_t kLongestGlyph = 3;  // code page 437 lies in the first plane
  std::string text(cells.size() * (console::kColumns * kLongestGlyph + 1) + kScreenEnd.size(), '\0');
  char* out = text.data();
  for (const CellRow& row : cells) {
    std::size_t length = row.size();
    while (length > 0 && ShowsBlank(row[length - 1])) --length;
    for (std::size_t column = 0; column < length; ++column) {
      const std::uint8_t byte = row[column].ch;
      out = std::copy_n(glyphs.bytes[byte].data(), glyphs.length[byte], out);
    }
    *out++ = '\n';
  }
  out += kScreenEnd.copy(out, kScreenEnd.size());
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

void HeadlessBackend::WriteScreen(const CellGrid& cells) {
  written_ = cells;
  if (outputLost_) return;
  if (outputClosed_) return LoseOutput("standard output is closed");
  if (process::WriteAll(outputFd_, ScreenText(cells))) return;
  // Nobody reads any more: no failure of the program's.
  LoseOutput(errno == EPIPE ? std::nullopt : std::optional<std::string>(std::strerror(errno)));
}

// The program ends as at the end of its keys, at its next wait for one.
void HeadlessBackend::LoseOutput(std::optional<std::string> failure) {
  outputLost_ = true;
  outputFailure_ = std::move(failure);
  ended_ = true;
  pending_.clear();
}

void HeadlessBackend::WriteFinishedScreen(const CellGrid& cells) {
  if (IsBlank(cells)) return;
  if (KeysFromTerminal() && cells == written_) return;  // the person has it in front of them
  WriteScreen(cells);
}

void HeadlessBackend::Show(const CellGrid& cells, CursorView) {
  if (KeysFromTerminal() && !IsBlank(cells) && !(cells == written_)) WriteScreen(cells);
}

void HeadlessBackend::ScreenCleared(const CellGrid& before) { WriteFinishedScreen(before); }

void HeadlessBackend::ProgramEnding(const CellGrid& last, CursorView) { WriteFinishedScreen(last); }

// Reads what is available, waiting at most `wait`; false when nothing came.
bool HeadlessBackend::FillBuffer(std::chrono::milliseconds wait) {
  if (ended_) return false;
  pollfd watched[2] = {{inputFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  int ready = poll(watched, wakeRead_ >= 0 ? 2 : 1, static_cast<int>(wait.count()));
  if (ready <= 0) return false;  // timed out, or interrupted by a signal
  if (wakeRead_ >= 0 && (watched[1].revents & POLLIN)) {
    process::DrainWakePipe(wakeRead_);  // a break: the console takes it next
    return false;
  }
  // As many bytes as a terminal's line may hold: a line comes in one read.
  char buffer[4096];
  ssize_t count = read(inputFd_, buffer, sizeof buffer);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (count <= 0) {
    // A failed read is no end of the keys, but for a terminal that has
    // gone away (EIO), which is what its end looks like.
    if (count < 0 && !(errno == EIO && KeysFromTerminal())) inputFailure_ = std::strerror(errno);
    ended_ = true;
    return false;
  }
  pending_.append(buffer, static_cast<std::size_t>(count));
  return true;
}

std::optional<KeyText> HeadlessBackend::PollKey(std::chrono::milliseconds wait) {
  for (;;) {
    if (pending_.empty() && !FillBuffer(wait)) return std::nullopt;
    char byte = pending_.front();
    pending_.erase(0, 1);
    // A line feed ends a line, as does a carriage return; the line feed of
    // a CR LF pair is part of the same Enter.
    bool skip = afterCarriageReturn_ && byte == '\n';
    afterCarriageReturn_ = byte == '\r';
    if (skip) continue;
    lastKeyEndedLine_ = byte == '\n' || byte == '\r';
    if (lastKeyEndedLine_) return KeyText(1, '\r');
    return KeyText(1, byte);
  }
}

// A terminal's line comes whole in one read, so the rest of it is among
// the bytes read; a line pushed out by Ctrl+D without its end is all there
// is of it.
void HeadlessBackend::AnyKeyTaken() {
  if (keys_ != KeySource::TerminalLines || lastKeyEndedLine_) return;
  const std::size_t end = pending_.find_first_of("\r\n");
  if (end == std::string::npos) {
    pending_.clear();
    return;
  }
  afterCarriageReturn_ = pending_[end] == '\r';
  pending_.erase(0, end + 1);
  lastKeyEndedLine_ = true;
}

InputState HeadlessBackend::Input() const {
  return ended_ && pending_.empty() ? InputState::Ended : InputState::Open;
}

bool HeadlessBackend::TakeBreak() { return process::TakeSignal(SIGINT); }

// Keys typed ahead in a script are its answers, not stray presses: only the
// bytes already read are dropped.
void HeadlessBackend::FlushKeys() { pending_.clear(); }

}  // namespace sprintova::terminal
