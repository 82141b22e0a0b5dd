#pragma once
// What the C++ library of Debian's emscripten lacks of C++20 and the
// project uses, given by the compiler's own built-ins. Included before
// every source of the WebAssembly build, and nowhere else.

#include <bit>
#include <thread>
#include <type_traits>
#include <utility>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// A thread joined when it goes, without the stop token, which the project
// does not use. Without threads in the module, starting one fails as under
// a limit on threads, and the work is done on the calling thread.
#if !defined(__cpp_lib_jthread)
namespace std {
class jthread {
 public:
  template <class Function>
  explicit jthread(Function&& function) : thread_(std::forward<Function>(function)) {}
  jthread(jthread&&) noexcept = default;
  jthread& operator=(jthread&&) = delete;
  ~jthread() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  thread thread_;
};
}  // namespace std
#endif

#include "shortest_float.hpp"

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
  return sprintova::web::ShortestChars(first, last, value);
}
}  // namespace std
