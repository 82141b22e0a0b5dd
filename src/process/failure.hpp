#pragma once
// The one way a step fails: what went wrong and, when a file is to blame,
// which and at what line; and a step's Result, its value or its Failure,
// which the caller cannot drop unread. Exceptions only stop worker threads.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace sprintova::process {

struct Failure {
  std::string message;
  std::optional<std::string> path = {};  // as messages name it: "(standard input)"
  std::optional<std::size_t> line = {};  // from 1, within `path`
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : held_(std::move(value)) {}        // NOLINT: a step's value converts
  Result(Failure failure) : held_(std::move(failure)) {}  // NOLINT: and so does its failure

  bool ok() const { return held_.index() == 0; }
  T& operator*() { return std::get<0>(held_); }
  const T& operator*() const { return std::get<0>(held_); }
  T* operator->() { return &std::get<0>(held_); }
  const T* operator->() const { return &std::get<0>(held_); }
  const Failure& failure() const { return std::get<1>(held_); }

 private:
  std::variant<T, Failure> held_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT: a failure converts

  bool ok() const { return !failure_; }
  const Failure& failure() const { return *failure_; }

 private:
  std::optional<Failure> failure_;
};

}  // namespace sprintova::process
