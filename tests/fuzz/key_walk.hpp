#pragma once
// The walk: the key sequence of one seed. The model of the dialogue tells the
// walk what the program waits for next (a key, a menu number, a time, the
// Again answer), and the walk answers it in one of many shapes with every
// kind of key mixed in. The same seed and `maxKeys` always give the same
// script; it holds at most `maxKeys` steps (at least one).

#include <cstddef>
#include <cstdint>

#include "dialogue_model.hpp"
#include "key_script.hpp"

namespace sprintova::fuzz {

struct Built {
  Script script;
  DialogueModel walk;  // what the model expects the program to do with it
};

Built BuildScript(std::uint64_t seed, std::size_t maxKeys);

}  // namespace sprintova::fuzz
