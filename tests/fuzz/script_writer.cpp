#include "script_writer.hpp"

#include "walk_keys.hpp"

namespace sprintova::fuzz {

namespace {

// The rare break: Ctrl+Break, or Ctrl+C (a break in a line, a plain key
// in a wait), then keys typed after the message for the final wait.
void MaybeBreak(ScriptWriter& w) {
  if (!w.breakAt || w.script.size() + 1 < *w.breakAt) return;
  w.breakAt.reset();
  if (w.dice.Percent(50)) {
    w.script.push_back({Step::Kind::Break, {}});
    w.model.Break();
  } else {
    w.script.push_back({Step::Kind::Key, Byte(3)});
    w.model.Key(Byte(3));
  }
  w.PushLater();
  if (w.dice.Percent(20)) {
    w.script.push_back({Step::Kind::Break, {}});  // Ctrl+Break answers the final wait too
    w.model.Break();
  } else {
    KeyText key = AnyKey(w.dice, true);
    w.script.push_back({Step::Kind::Key, key});
    w.model.Key(key);
  }
}

}  // namespace

void ScriptWriter::Push(const KeyText& key) {
  MaybeBreak(*this);
  script.push_back({Step::Kind::Key, key});
  model.Key(key);
}

void ScriptWriter::Type(std::string_view bytes) {
  for (char c : bytes) Push(KeyText(1, c));
}

void ScriptWriter::PushLater() {
  script.push_back({Step::Kind::TypedLater, {}});
  model.TypedLater();
}

void ScriptWriter::Erase() { Push(dice.Percent(60) ? Byte(27) : Byte(21)); }

void ScriptWriter::Enter() { Push(Byte(13)); }

}  // namespace sprintova::fuzz
