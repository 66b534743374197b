#pragma once

#include <type_traits>
#include <utility>

#include "platform/LayoutRevision.h"

namespace brickyard {

template <class T>
class Tracked;

template <class T>
inline constexpr bool kIsTracked = false;
template <class T>
inline constexpr bool kIsTracked<Tracked<T>> = true;

// A field that reads as its plain value and counts every change of it in LayoutRevision,
// so that caches of what it places learn of it. Assigning the value it already holds
// changes nothing and counts nothing.
template <class T>
class Tracked {
public:
    constexpr Tracked() = default;
    // Implicit, so that a field is initialised and assigned as the plain value is.
    constexpr Tracked(const T& value) : value_(value) {}  // NOLINT(google-explicit-constructor)
    Tracked(const Tracked&) = default;
    ~Tracked() = default;

    // A template, so that `field = {}` picks one overload (the copy below) with the same
    // result, while `field = {x, y}` builds the value.
    template <class U = T, std::enable_if_t<std::is_constructible_v<T, U&&>, int> = 0>
    Tracked& operator=(U&& value) {
        return Set(T(std::forward<U>(value)));
    }
    Tracked& operator=(const Tracked& other) { return Set(other.value_); }
    template <class U>
    Tracked& operator+=(const U& delta) {
        return *this = value_ + delta;
    }
    template <class U>
    Tracked& operator-=(const U& delta) {
        return *this = value_ - delta;
    }

    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

    // Arithmetic on the value, for value types whose operators are members.
    template <class U, std::enable_if_t<!kIsTracked<U>, int> = 0>
    friend auto operator+(const Tracked& a, const U& b) -> decltype(std::declval<const T&>() + b) {
        return a.value_ + b;
    }
    template <class U, std::enable_if_t<!kIsTracked<U>, int> = 0>
    friend auto operator-(const Tracked& a, const U& b) -> decltype(std::declval<const T&>() - b) {
        return a.value_ - b;
    }
    template <class U, std::enable_if_t<!kIsTracked<U>, int> = 0>
    friend auto operator*(const Tracked& a, const U& b) -> decltype(std::declval<const T&>() * b) {
        return a.value_ * b;
    }
    template <class U, std::enable_if_t<!kIsTracked<U>, int> = 0>
    friend auto operator/(const Tracked& a, const U& b) -> decltype(std::declval<const T&>() / b) {
        return a.value_ / b;
    }
    template <class U, std::enable_if_t<!kIsTracked<U>, int> = 0>
    friend auto operator+(const U& a, const Tracked& b) -> decltype(a + std::declval<const T&>()) {
        return a + b.value_;
    }
    template <class U, std::enable_if_t<!kIsTracked<U>, int> = 0>
    friend auto operator-(const U& a, const Tracked& b) -> decltype(a - std::declval<const T&>()) {
        return a - b.value_;
    }
    template <class U, std::enable_if_t<!kIsTracked<U>, int> = 0>
    friend auto operator*(const U& a, const Tracked& b) -> decltype(a * std::declval<const T&>()) {
        return a * b.value_;
    }
    template <class U, std::enable_if_t<!kIsTracked<U>, int> = 0>
    friend auto operator/(const U& a, const Tracked& b) -> decltype(a / std::declval<const T&>()) {
        return a / b.value_;
    }
    friend auto operator+(const Tracked& a, const Tracked& b) { return a.value_ + b.value_; }
    friend auto operator-(const Tracked& a, const Tracked& b) { return a.value_ - b.value_; }
    friend auto operator-(const Tracked& a) { return -a.value_; }

private:
    Tracked& Set(const T& value) {
        if (!(value_ == value)) {
            value_ = value;
            LayoutRevision::Note();
        }
        return *this;
    }

    T value_{};
};

}  // namespace brickyard
