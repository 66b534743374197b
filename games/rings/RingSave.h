#pragma once

#include <cstdint>
#include <vector>

#include "games/rings/RingState.h"

namespace brickyard {

// The rings game's part of one undo point: the cells and the waiting set as they were.
struct RingSave {
    std::vector<RingState> rings;
    std::vector<std::int32_t> nextRing;

    bool operator==(const RingSave&) const = default;

    template <class V>
    void Visit(V& v) {
        v("rings", rings);
        v("nextRing", nextRing);
    }
};

}  // namespace brickyard
