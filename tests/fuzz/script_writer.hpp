#pragma once
// A script being written: every step goes to the script and to the model of
// the dialogue, so the writer always knows what the program waits for next.
// The one rare break of a sequence, when `breakAt` is set, is written in
// just before the key that would make the script that long.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dialogue_model.hpp"
#include "dice.hpp"
#include "key_script.hpp"

namespace sprintova::fuzz {

struct ScriptWriter {
  explicit ScriptWriter(std::uint64_t seed) : dice(seed) {}

  void Push(const KeyText& key);
  void Type(std::string_view bytes);  // each byte as one key
  void PushLater();                   // the keys after this are typed later
  void Erase();                       // Esc or Ctrl+U: the line emptied
  void Enter();

  Dice dice;
  DialogueModel model;
  Script script;
  std::optional<std::size_t> breakAt;
};

}  // namespace sprintova::fuzz
