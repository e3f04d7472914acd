/*
 * Carries the outcome of an operation as a return value: Status is success or a message, Expected
 * is a value or a message. Callers test ok() before they use the value, and status() keeps the
 * outcome while dropping the value.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// Success or a readable error message; the error path never throws.
class Status {
public:
    Status() = default;
    static Status Ok() { return {}; }
    static Status Fail(std::string message) {
        Status s;
        s.failed_ = true;
        s.error_ = std::move(message);
        return s;
    }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    // Kept apart from the text, so a failure with an empty message is still a failure.
    bool failed_ = false;
    std::string error_;
};

// A value or a readable error message.
template <class T>
class Expected {
public:
    Expected(T value) : value_(std::move(value)) {}
    static Expected Fail(std::string message) { return Expected(std::move(message), 0); }
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only valid when ok().
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    const std::string& error() const { return error_; }
    Status status() const { return ok() ? Status::Ok() : Status::Fail(error_); }

private:
    // The unused int tells this constructor from the one taking a value when T is itself
    // std::string.
    Expected(std::string message, int) : error_(std::move(message)) {}
    std::optional<T> value_;
    std::string error_;
};

}  // namespace engine
