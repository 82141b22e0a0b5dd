#include "key_walk.hpp"

#include <algorithm>
#include <utility>

#include "answer_shapes.hpp"
#include "script_writer.hpp"
#include "walk_keys.hpp"
#include "walk_texts.hpp"

namespace sprintova::fuzz {

namespace {

Script Walk(std::uint64_t seed, std::size_t maxKeys) {
  ScriptWriter w(seed);
  if (maxKeys < 1) maxKeys = 1;
  auto cap = static_cast<int>(std::min<std::size_t>(maxKeys, 1'000'000));
  auto target = static_cast<std::size_t>(w.dice.Percent(10) ? w.dice.Between(1, std::min(cap, 24))
                                                            : w.dice.Between(std::max(1, cap / 4), cap));
  if (w.dice.OneIn(50)) w.breakAt = static_cast<std::size_t>(w.dice.Between(1, static_cast<int>(target)));

  TimePlan times;
  w.Push(AnyKey(w.dice, true));  // the title screen's "Press Any Key"
  while (w.script.size() < target && !w.model.Over()) {
    switch (w.model.stage()) {
      case DialogueModel::Stage::Title:
      case DialogueModel::Stage::Rejected:
      case DialogueModel::Stage::FinalWait:
        w.Push(AnyKey(w.dice, true));
        break;
      case DialogueModel::Stage::Menu:
        Answer(w, MenuText(w.dice));
        break;
      case DialogueModel::Stage::FirstTime:
        times.roll = w.dice.Below(100);
        Answer(w, TimeText(w.dice, times, w.model.choice(), true));
        break;
      case DialogueModel::Stage::SecondTime:
        Answer(w, TimeText(w.dice, times, w.model.choice(), false));
        break;
      case DialogueModel::Stage::Again:
        // Mostly typed cleanly, so that sequences go through several cycles.
        if (w.dice.Percent(80)) {
          w.Type(AgainText(w.dice));
          w.Enter();
        } else {
          Answer(w, AgainText(w.dice));
        }
        break;
      case DialogueModel::Stage::Flushing:
        // The rare break answers its final wait itself; should a break
        // arise any other way, answer the wait here.
        w.PushLater();
        w.Push(AnyKey(w.dice, true));
        break;
      case DialogueModel::Stage::Quitting:
      case DialogueModel::Stage::Ended:
        break;
    }
  }
  // Keys after the end are never read; now and then leave a few there.
  if (w.model.Over() && w.dice.Percent(10))
    for (int n = w.dice.Between(1, 8); n > 0; --n) w.Push(AnyKey(w.dice, true));
  if (w.script.size() > maxKeys) w.script.resize(maxKeys);
  return std::move(w.script);
}

}  // namespace

Built BuildScript(std::uint64_t seed, std::size_t maxKeys) {
  Script script = Walk(seed, maxKeys);
  DialogueModel walk = Replay(script);
  return {std::move(script), walk};
}

}  // namespace sprintova::fuzz
