#pragma once

#include <string>
#include <utility>
#include <variant>

namespace qx {

// A value or the text of the failure that prevented it. The texts are the ones the
// editor shows in its message boxes, so the core never formats errors twice.
struct Failure {
    std::string text;
};

template <typename T> class Expected {
public:
    Expected(T value) : state_(std::move(value)) {}
    Expected(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const std::string& error() const { return std::get<Failure>(state_).text; }

private:
    std::variant<T, Failure> state_;
};

} // namespace qx
