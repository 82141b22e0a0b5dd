// Debian's emscripten ships a libc++ whose <bit> lacks std::bit_cast; its
// clang has the builtin that the later libc++ implements it with. Included
// before every source of a build with emscripten (CMakeLists.txt).
#pragma once
#include <bit>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
