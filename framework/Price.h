#pragma once

#include <cstdint>

#include "framework/PriceType.h"

namespace brickyard {

// What unlocking a game, a booster purchase or a theme costs.
struct Price {
    PriceType type = PriceType::Coins;
    std::int32_t value = 0;  // coins, or advertisements to watch

    // Below one is free, whatever the type.
    bool IsFree() const { return value < 1; }

    bool operator==(const Price&) const = default;

    template <class V>
    void Visit(V& v) {
        v("type", type);
        v("value", value);
    }
};

}  // namespace brickyard
