#pragma once
// The dialogue's break check, handed to the calculation loops. It is a
// non-owning reference to any callable taking no arguments: as cheap to pass
// and to call as a function pointer, with no allocation. It may throw to end
// the program; the loops let the exception pass.

#include <memory>
#include <type_traits>

namespace sprintova::engine {

class CallableRef {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, CallableRef> &&
             std::is_invocable_v<F&>)
  CallableRef(F&& callable) noexcept  // NOLINT: implicit, like a function pointer
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_([](void* object) { (*static_cast<std::remove_reference_t<F>*>(object))(); }) {}

  void operator()() const { call_(object_); }

 private:
  void* object_;
  void (*call_)(void*);
};

using BreakCheck = CallableRef;

// For callers with nothing to check, such as the plausibility test of a pair.
inline constexpr auto kNoBreakCheck = [] {};

}  // namespace sprintova::engine
