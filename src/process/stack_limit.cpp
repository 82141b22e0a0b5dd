#include "process/stack_limit.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <array>

#include "process/descriptors.hpp"

namespace sprintova::process {

namespace {

// The message, in a buffer of its own: nothing is allocated.
class FixedText {
 public:
  void Add(std::string_view text) {
    for (char c : text)
      if (length_ < bytes_.size()) bytes_[length_++] = c;
  }
  void AddKiB(rlim_t bytes) {
    std::array<char, 24> digits{};
    std::size_t count = 0;
    rlim_t kib = bytes >> 10;
    do {
      digits[count++] = static_cast<char>('0' + kib % 10);
      kib /= 10;
    } while (kib != 0 && count < digits.size());
    while (count > 0) Add(std::string_view(&digits[--count], 1));
    Add(" KiB");
  }
  std::string_view view() const { return {bytes_.data(), length_}; }

 private:
  std::array<char, 256> bytes_{};
  std::size_t length_ = 0;
};

}  // namespace

void EndUnlessTheStackSuffices(std::string_view program, int status) {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kLeastStack) return;
  // The main thread's stack grows up to whatever the limit is when it
  // grows, so a raised soft limit is enough.
  if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= kLeastStack) {
    const rlimit raised{kLeastStack, limit.rlim_max};
    if (setrlimit(RLIMIT_STACK, &raised) == 0) return;
  }
  FixedText message;
  message.Add(program);
  message.Add(": the stack limit of ");
  message.AddKiB(limit.rlim_cur);
  message.Add(" is below the ");
  message.AddKiB(kLeastStack);
  message.Add(" the program needs\n");
  [[maybe_unused]] const bool said = WriteAll(STDERR_FILENO, message.view());
  _exit(status);
}

}  // namespace sprintova::process
