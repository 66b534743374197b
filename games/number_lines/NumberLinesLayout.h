#pragma once

#include <cstdint>

#include "platform/Vec2.h"

namespace brickyard {

// The authored values of a number-lines board (assets/Games/NumberLines.json and
// NumberLinesHex.json): its size in cells, where its rectangle sits in the game's area,
// and the rules' numbers. Positions are centres, measured from the centre of the game's
// area; sizes are layout units.
struct NumberLinesLayout {
    std::int32_t columns = 9;
    std::int32_t rows = 9;
    // The board rectangle. On the hexagonal board its height holds the rows and half a
    // row more for the shifted columns.
    Vec2 fieldSize{684.0f, 684.0f};
    Vec2 fieldPosition{0.0f, -30.0f};
    // The strip above the board that shows the previews, side by side.
    Vec2 nextBricksSize{300.0f, 100.0f};
    // Between the board and the strip, and between the board and the warning below it.
    float spacing = 10.0f;
    std::int32_t bricksToMerge = 4;
    std::int32_t nextBricksCount = 3;
    float coinProbability = 0.1f;
    // Seconds per cell of a walk.
    float moveDuration = 0.1f;

    template <class V>
    void Visit(V& v) {
        v("columns", columns);
        v("rows", rows);
        v("fieldSize", fieldSize);
        v("fieldPosition", fieldPosition);
        v("nextBricksSize", nextBricksSize);
        v("spacing", spacing);
        v("bricksToMerge", bricksToMerge);
        v("nextBricksCount", nextBricksCount);
        v("coinProbability", coinProbability);
        v("moveDuration", moveDuration);
    }
};

}  // namespace brickyard
