#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace brickyard {

// Counters the player keeps for ever (scores, coins, merged numbers) may come back from
// a stored record at the top of their range; they stop there instead of overflowing.
class Saturating {
public:
    static std::int32_t Clamp(std::int64_t value) {
        constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(std::clamp(value, kMin, kMax));
    }
    static std::int32_t Add(std::int32_t a, std::int32_t b) {
        return Clamp(std::int64_t{a} + std::int64_t{b});
    }
};

}  // namespace brickyard
