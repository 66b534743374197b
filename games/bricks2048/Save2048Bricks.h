#pragma once

#include <cstdint>

namespace brickyard {

// The 2048-bricks game's part of one undo point: the falling and the next number.
struct Save2048Bricks {
    std::int32_t currentBrick = 0;
    std::int32_t nextBrick = 0;

    bool operator==(const Save2048Bricks&) const = default;

    template <class V>
    void Visit(V& v) {
        v("currentBrick", currentBrick);
        v("nextBrick", nextBrick);
    }
};

}  // namespace brickyard
