#pragma once

#include <cstdint>

#include "platform/Vec2.h"

namespace brickyard {

// The authored values of the 2048-bricks game (assets/Games/Bricks2048.json): the
// board's size and place, the next brick's place, and how fast bricks fall. Positions
// are centres, measured from the centre of the game's area.
struct Bricks2048Layout {
    std::int32_t columns = 5;
    std::int32_t rows = 7;
    float cellSize = 92.0f;
    Vec2 fieldPosition{0.0f, -60.0f};
    // The next number, shown above the board.
    Vec2 nextBrickPoint{0.0f, 360.0f};
    float speed = 1.5f;       // cells per second
    float fallSpeed = 25.0f;  // cells per second after Down
    float coinProbability = 0.1f;
    // Tap and drag columns instead of the arrow keys only.
    bool spawnColumns = true;
    // Seconds of one brick move (a merge step, a settle).
    float moveDuration = 0.1f;

    template <class V>
    void Visit(V& v) {
        v("columns", columns);
        v("rows", rows);
        v("cellSize", cellSize);
        v("fieldPosition", fieldPosition);
        v("nextBrickPoint", nextBrickPoint);
        v("speed", speed);
        v("fallSpeed", fallSpeed);
        v("coinProbability", coinProbability);
        v("spawnColumns", spawnColumns);
        v("moveDuration", moveDuration);
    }
};

}  // namespace brickyard
