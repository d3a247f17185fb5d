// The one shape of an outcome for core operations that can fail: success, or
// a failure with a message (GBK) that names the file, port or device and the
// reason. Modules may throw inside themselves, but what crosses the core's
// interface is a Status or a Result<T>; nothing in the core shows the
// message: the caller (window or CLI) shows what it says.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace panelcraft {

class [[nodiscard]] Status {
 public:
  Status() = default;  // success
  static Status Success() { return {}; }
  // A success with something to tell the user (a warning, say).
  static Status Success(std::string notice) { return Status(true, std::move(notice)); }
  static Status Failure(std::string message) { return Status(false, std::move(message)); }

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // What to tell the user: the failure's text, or a success's notice; empty
  // when there is nothing to say.
  const std::string& Message() const { return message_; }

 private:
  Status(bool ok, std::string message) : ok_(ok), message_(std::move(message)) {}
  bool ok_ = true;
  std::string message_;
};

// A value, or the failure that kept it from being made.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}                      // NOLINT: implicit on purpose
  Result(Status failure) : failure_(std::move(failure)) {}           // NOLINT: implicit on purpose
  static Result Failure(std::string message) { return Result(Status::Failure(std::move(message))); }

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  const T& Value() const& { return *value_; }
  T& Value() & { return *value_; }
  T&& Value() && { return std::move(*value_); }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }
  const T& operator*() const { return *value_; }
  T& operator*() { return *value_; }
  // The failure (a success Status when there is a value).
  const Status& Outcome() const { return failure_; }
  const std::string& Message() const { return failure_.Message(); }

 private:
  std::optional<T> value_;
  Status failure_;
};

}  // namespace panelcraft
