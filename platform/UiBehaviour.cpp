#include "platform/UiBehaviour.h"

#include <array>
#include <cstdint>
#include <typeinfo>

namespace brickyard {

const UiBehaviour* UiBehaviour::From(const Component& component) {
    // A small direct-mapped cache keyed by the concrete type's type_info object; a
    // collision or a second type_info object for one type only costs a real cast.
    struct Entry {
        const std::type_info* type = nullptr;
        bool isUi = false;
    };
    thread_local std::array<Entry, 256> cache{};
    const std::type_info* type = &typeid(component);
    Entry& entry = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) % cache.size()];
    if (entry.type != type) entry = {type, dynamic_cast<const UiBehaviour*>(&component) != nullptr};
    // Component is a plain single base of UiBehaviour, so the static cast is exact.
    return entry.isUi ? static_cast<const UiBehaviour*>(&component) : nullptr;
}

}  // namespace brickyard
