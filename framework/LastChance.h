#pragma once

#include <cstdint>

#include "framework/LastChanceType.h"

namespace brickyard {

// The offer a game makes when it is lost: which part of the board is cleared.
struct LastChance {
    ::brickyard::LastChanceType LastChanceType = ::brickyard::LastChanceType::Numbers;
    std::int32_t MaxNumber = 4;   // highest number removed by Numbers
    std::int32_t LinesCount = 1;  // rows or columns removed by the line kinds

    bool operator==(const LastChance&) const = default;

    template <class V>
    void Visit(V& v) {
        v("LastChanceType", LastChanceType);
        v("MaxNumber", MaxNumber);
        v("LinesCount", LinesCount);
    }
};

}  // namespace brickyard
