#pragma once

#include <cstdint>
#include <string>

#include "platform/Json.h"
#include "platform/Vec2.h"

namespace brickyard {

// The authored values of the merged game (assets/Games/Merged.json): the board and the
// waiting area in the game's rectangle, and the rules' numbers. Positions are centres,
// measured from the centre of the game's rectangle; sizes are layout units.
struct MergedLayout {
    // Half the gap between the two bricks of a waiting pair, in the group's units.
    static constexpr float kOffsetBetweenNextBricks = 10.0f;

    std::int32_t columns = 5;
    std::int32_t rows = 5;
    // One board cell. A brick is smaller by the gap that separates the bricks of a
    // waiting pair, so that a pair at full scale covers two neighbouring cells.
    float cellSize = 120.0f;
    Vec2 fieldPosition{0.0f, 110.0f};
    // Where the waiting group rests, and how large it is shown there.
    Vec2 nextBrickPosition{0.0f, -340.0f};
    float homeScale = 0.75f;
    // How far above the finger a dragged group floats, so the finger does not hide it.
    float verticalOffset = 150.0f;
    std::int32_t bricksToMerge = 3;
    std::int32_t nextBrickMaxCount = 2;
    float coinProbability = 0.1f;
    // Seconds per cell of a slide into a merge.
    float moveDuration = 0.08f;
    float minPitch = 0.9f;
    float maxPitch = 1.1f;

    // A brick is a cell less the gap between the bricks of a waiting pair.
    float BrickSize() const { return cellSize - 2.0f * kOffsetBetweenNextBricks; }

    // Why the values cannot be played, or empty when they can.
    static std::string Unplayable(const MergedLayout& layout);
    // The values read from an authored record, or the built-in ones (logged, naming
    // `source`) when they cannot be read or played; a coin chance outside 0 to 1 is
    // clamped into it.
    static MergedLayout Read(const Json& values, const std::string& source);

    template <class V>
    void Visit(V& v) {
        v("columns", columns);
        v("rows", rows);
        v("cellSize", cellSize);
        v("fieldPosition", fieldPosition);
        v("nextBrickPosition", nextBrickPosition);
        v("homeScale", homeScale);
        v("verticalOffset", verticalOffset);
        v("bricksToMerge", bricksToMerge);
        v("nextBrickMaxCount", nextBrickMaxCount);
        v("coinProbability", coinProbability);
        v("moveDuration", moveDuration);
        v("minPitch", minPitch);
        v("maxPitch", maxPitch);
    }
};

}  // namespace brickyard
