// The calls the slips make that Debian's emscripten lacks, given from what
// it has.

#include <pthread.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Extended attributes, which the answer's file keeps where it replaces
// one: the module's in-memory files have none to keep.
ssize_t lgetxattr(const char*, const char*, void*, std::size_t) {
  errno = ENOTSUP;
  return -1;
}
ssize_t llistxattr(const char*, char*, std::size_t) {
  errno = ENOTSUP;
  return -1;
}
int fsetxattr(int, const char*, const void*, std::size_t, int) {
  errno = ENOTSUP;
  return -1;
}

}  // extern "C"
