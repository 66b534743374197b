#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/Object.h"

namespace brickyard {

// Thrown when a null or destroyed reference is used; the frame loop logs it and
// abandons the step, as the engine does.
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A weak reference to a scene object or component. It never owns; it reads as null
// once the target is destroyed, so it may be kept across frames safely.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target_) life_ = static_cast<const Object*>(target_)->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

    // Two references compare equal when they name the same live target or are both null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    // A checked downcast: null when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    T& Checked() const {
        T* target = Get();
        if (!target) throw MissingReferenceError("reference to a destroyed or missing object");
        return *target;
    }

    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace brickyard
