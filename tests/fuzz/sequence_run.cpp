#include "sequence_run.hpp"

#include <exception>

#include "checking_backend.hpp"
#include "console/console.hpp"
#include "dialogue/program.hpp"

namespace sprintova::fuzz {

namespace {

// A sequence may poll this many times more than it has keys: the empty
// polls of the final waits and of a Ctrl+Break in the queue.
constexpr std::size_t kPollSlack = 32;

}  // namespace

Outcome RunScript(const Script& script, std::size_t expectedKeysRead, bool checkWalk) {
  CheckingBackend backend(script, script.size() + kPollSlack);
  console::Console screen(backend);
  backend.Watch(screen);
  Outcome outcome = [&]() -> Outcome {
    try {
      dialogue::RunProgram(screen);
      return {false, "the program returned instead of ending"};
    } catch (const console::ProgramEnd& end) {
      if (end.status != 0) return {false, "ended with status " + std::to_string(end.status)};
      if (!backend.ended()) return {false, "ended without telling the backend"};
      if (checkWalk && backend.keysDelivered() != expectedKeysRead)
        return {false, "the program read " + std::to_string(backend.keysDelivered()) +
                           " keys where the walk expected " + std::to_string(expectedKeysRead)};
      return {};
    } catch (const CheckFailed& failed) {
      return {false, failed.what};
    } catch (const std::exception& e) {
      return {false, std::string("exception: ") + e.what()};
    } catch (...) {
      return {false, "unknown exception"};
    }
  }();
  outcome.editorScrolls = backend.editorScrolls();
  return outcome;
}

}  // namespace sprintova::fuzz
