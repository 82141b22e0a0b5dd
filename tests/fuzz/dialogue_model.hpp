#pragma once
// The fuzzer's model of the dialogue: what the program does with each key,
// told by the same line editor, parsers and checks that the program uses.
// Fed the steps of a script in order, it says what the program waits for
// next (a key, a menu number, a time, the Again answer), so that the walk
// can answer the question the program is asking, and how many keys the
// program will have read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/line_editor.hpp"
#include "engine/run_records.hpp"
#include "key_script.hpp"

namespace sprintova::fuzz {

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

  void Key(const KeyText& key);
  void Break();
  void TypedLater();

 private:
  void Enter(Stage stage);
  float& TimeField(bool first);
  void LineEntered(const std::string& line);
  void Decide(const std::string& line);

  Stage stage_ = Stage::Title;
  console::LineEditor editor_;
  engine::EnteredTimes times_;
  int choice_ = -1;
  std::size_t keysRead_ = 0;
  Tally tally_;
};

// The walk through the program that the model expects from `script`.
DialogueModel Replay(const Script& script);

}  // namespace sprintova::fuzz
