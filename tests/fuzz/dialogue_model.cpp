/*
 * Follows a session as a state machine: each key, break or typed-later mark may move `stage_` on,
 * and keys of a line go through the editor first. On Enter, LineEntered lets Decide choose the
 * next stage, then tallies the result by comparing the stages before and after. Steps must come in
 * script order, since the line, `choice_` and `times_` carry over from earlier ones.
 */
#include "dialogue_model.hpp"

#include "console/console.hpp"
#include "console/input_parse.hpp"
#include "engine/calculation.hpp"
#include "engine/plausibility.hpp"

namespace sprintova::fuzz {

void DialogueModel::Key(const KeyText& key) {
  // Keys that arrive while flushing, quitting or ended are not added to `keysRead_`, so the count
  // can be lower than the number of keys in the script.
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
    // Copied before the editor is reset, so that the next question, or the same one asked again,
    // starts with an empty line.
    std::string line = editor_.line;
    editor_ = {};
    LineEntered(line);
  }
}

// A break while quitting still counts and leads to the final wait; one during the final wait just
// ends it, untallied.
void DialogueModel::Break() {
  if (stage_ == Stage::Ended || stage_ == Stage::Flushing) return;
  if (stage_ == Stage::FinalWait) {
    stage_ = Stage::Ended;
    return;
  }
  ++tally_.breaks;
  stage_ = Stage::Flushing;
}

void DialogueModel::TypedLater() {
  if (stage_ == Stage::Flushing) stage_ = Stage::FinalWait;
}

void DialogueModel::Enter(Stage stage) {
  stage_ = stage;
  editor_ = {};
}

float& DialogueModel::TimeField(bool first) {
  switch (choice_) {
    case 1: return first ? times_.time60 : times_.time330;
    case 2: return first ? times_.time60 : times_.time660;
    case 3: return first ? times_.time60 : times_.time1320;
    // Choice 4: Decide lets only 1 to 4 through to the time questions.
    default: return first ? times_.time660 : times_.time1320;
  }
}

void DialogueModel::LineEntered(const std::string& line) {
  ++tally_.linesRead;
  Stage before = stage_;
  Decide(line);
  // Every accepted answer leads to a different stage, so an unchanged stage means a refusal.
  if (stage_ == before) ++tally_.linesRefused;  // asked again
  if (stage_ == Stage::Quitting) ++tally_.quits;
  if (before == Stage::SecondTime && stage_ == Stage::Again) ++tally_.pairsAccepted;
  if (before == Stage::SecondTime && stage_ == Stage::Rejected) ++tally_.pairsRejected;
}

void DialogueModel::Decide(const std::string& line) {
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
      const engine::TimingPair& pair = *engine::PairOfChoice(inputChoice);
      static engine::SimulatedRun scratch;  // four arrays of 2001 singles: not on the stack
      // Calculate runs only on times that pass the plausibility check; failing either one rejects
      // the pair.
      bool accepted = engine::TimesArePlausible(pair, times_) &&
                      engine::Calculate(pair, times_, engine::RunEstimates{},
                                        scratch, engine::kNoBreakCheck)
                          .usable;
      stage_ = accepted ? Stage::Again : Stage::Rejected;
      return;
    }
    case Stage::Again: {
      auto parsed = console::ParseText(line);
      if (!parsed.ok()) return;
      // Only a lone Y, in either case, goes back to the menu; "yes" quits.
      stage_ = console::UpperCase(parsed.value) == "Y" ? Stage::Menu : Stage::Quitting;
      return;
    }
    default:
      return;
  }
}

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

}  // namespace sprintova::fuzz
