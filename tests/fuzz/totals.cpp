/*
 * Adds up finished sequences and prints the sums; a seed that kills its worker never reaches Add,
 * so it is missing here.
 */
#include "totals.hpp"

#include <cstdio>

namespace sprintova::fuzz {

void Totals::Add(const Built& built, const Outcome& outcome) {
  ++sequences;
  editorScrolls += outcome.editorScrolls;
  if (outcome.editorScrolls > 0) ++sequencesWithEditorScrolls;
  // Counts script steps, so breaks, TypedLater marks and keys left unread are included.
  keys += built.script.size();
  // These figures come from the model's replay of the script, while the scroll counts come from
  // the real run.
  const DialogueModel::Tally& t = built.walk.tally();
  walk.linesRead += t.linesRead;
  walk.linesRefused += t.linesRefused;
  walk.pairsAccepted += t.pairsAccepted;
  walk.pairsRejected += t.pairsRejected;
  walk.breaks += t.breaks;
  walk.quits += t.quits;
}

// The arguments must stay in the order of the format, as printf cannot notice two swapped counts.
void Totals::Print() const {
  std::printf("fuzz: %llu keys in %llu sequences; %llu lines read, %llu asked again; "
              "%llu pairs calculated, %llu refused; %llu breaks, %llu quits; "
              "%llu scrolls while editing, in %llu sequences\n",
              Unsigned(keys), Unsigned(sequences), Unsigned(walk.linesRead),
              Unsigned(walk.linesRefused), Unsigned(walk.pairsAccepted),
              Unsigned(walk.pairsRejected), Unsigned(walk.breaks), Unsigned(walk.quits),
              Unsigned(editorScrolls), Unsigned(sequencesWithEditorScrolls));
}

}  // namespace sprintova::fuzz
