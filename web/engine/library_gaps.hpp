#pragma once
// What the C++ library of Debian's emscripten lacks of C++20 and the slips
// use (std::bit_cast is cmake/bit_cast_for_old_libcxx.hpp's). Included
// before every C++ source of the web page's WebAssembly build, and nowhere
// else.

#include <thread>
#include <type_traits>
#include <utility>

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
