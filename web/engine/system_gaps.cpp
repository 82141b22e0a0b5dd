// The calls the slips make that Debian's emscripten lacks, given from what
// it has.

#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

extern "C" {

// Random bytes for the names of temporary files, in the module's own file
// system: from getentropy, 256 bytes at most a call.
ssize_t getrandom(void* buffer, std::size_t length, unsigned /*flags*/) {
  const std::size_t taken = std::min<std::size_t>(length, 256);
  return getentropy(buffer, taken) == 0 ? static_cast<ssize_t>(taken) : -1;
}

// The attributes a new thread would get: the defaults, since the module
// starts none.
int pthread_getattr_default_np(pthread_attr_t* attributes) { return pthread_attr_init(attributes); }

}  // extern "C"
