#pragma once

#include <cstdint>

namespace brickyard {

// What a price is paid in.
enum class PriceType : std::int32_t {
    Coins = 0,
    Ads = 1,  // rewarded advertisements to watch
};

}  // namespace brickyard
