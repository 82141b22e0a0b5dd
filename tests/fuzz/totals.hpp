#pragma once
// What a run of many sequences went through, summed for --stats, and the
// one line that says it. Plain data: it lives in memory shared between the
// supervisor and its workers.

#include <cstdint>

#include "dialogue_model.hpp"
#include "key_walk.hpp"
#include "sequence_run.hpp"

namespace sprintova::fuzz {

// A count as printf's %llu takes it.
inline unsigned long long Unsigned(std::uint64_t n) { return static_cast<unsigned long long>(n); }

struct Totals {
  std::uint64_t sequences = 0, keys = 0, editorScrolls = 0, sequencesWithEditorScrolls = 0;
  DialogueModel::Tally walk;

  void Add(const Built& built, const Outcome& outcome);
  // "fuzz: K keys in S sequences; ..." on stdout.
  void Print() const;
};

}  // namespace sprintova::fuzz
