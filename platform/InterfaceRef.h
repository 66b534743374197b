#pragma once

#include "platform/Object.h"
#include "platform/Ref.h"

namespace brickyard {

// A weak reference to an interface that a scene object implements: reads as null once
// the object is destroyed, as Ref does.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    template <class T>
    InterfaceRef(T& implementation)
        : owner_(static_cast<Object*>(&implementation)), target_(&implementation) {}

    I* Get() const { return owner_ ? target_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Ref<Object> owner_;
    I* target_ = nullptr;
};

}  // namespace brickyard
