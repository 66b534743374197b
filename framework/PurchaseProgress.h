#pragma once

#include <cstdint>
#include <string>

namespace brickyard {

// How many rewarded advertisements have been watched towards an item's price.
struct PurchaseProgress {
    std::string item;
    std::int32_t value = 0;

    bool operator==(const PurchaseProgress&) const = default;

    template <class V>
    void Visit(V& v) {
        v("item", item);
        v("value", value);
    }
};

}  // namespace brickyard
