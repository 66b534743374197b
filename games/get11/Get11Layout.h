#pragma once

#include <cstdint>
#include <string>

#include "platform/Vec2.h"

namespace brickyard {

// The authored values of the Get-11 game (assets/Games/Get11.json): the board's size in
// cells, where it sits in the game's area, and how its bricks move. Positions are
// centres, measured from the centre of the game's area; sizes are layout units.
struct Get11Layout {
    std::int32_t columns = 5;
    std::int32_t rows = 5;
    float cellSize = 128.0f;
    Vec2 fieldPosition{0.0f, 40.0f};
    float coinProbability = 0.1f;
    // Seconds per cell of a slide, a fall or a drop-in.
    float moveDuration = 0.08f;
    float minPitch = 0.9f;
    float maxPitch = 1.1f;

    // Why the game cannot be played with these values; empty when it can.
    std::string Unplayable() const {
        const bool usable = columns >= 2 && rows >= 2 && cellSize > 0.0f && moveDuration >= 0.0f;
        return usable ? std::string() : std::string("board or motion unusable");
    }

    template <class V>
    void Visit(V& v) {
        v("columns", columns);
        v("rows", rows);
        v("cellSize", cellSize);
        v("fieldPosition", fieldPosition);
        v("coinProbability", coinProbability);
        v("moveDuration", moveDuration);
        v("minPitch", minPitch);
        v("maxPitch", maxPitch);
    }
};

}  // namespace brickyard
