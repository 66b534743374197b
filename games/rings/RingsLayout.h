#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Vec2.h"

namespace brickyard {

// The authored values of the rings game (assets/Games/Rings.json): where the board and
// the waiting set sit in the game's rectangle (centres, from the rectangle's centre) and
// how colours come into play.
struct RingsLayout {
    std::int32_t columns = 3;
    std::int32_t rows = 3;
    float cellSize = 190.0f;
    Vec2 fieldPosition{0.0f, 120.0f};
    // The waiting set rests here, under the board.
    Vec2 nextRingPosition{0.0f, -330.0f};
    // How far above the finger a carried set floats, so the finger does not hide it.
    float verticalOffset = 190.0f;
    float coinProbability = 0.1f;
    std::int32_t startColorsCount = 3;
    std::int32_t colorsCount = 8;
    // Each threshold reached brings one more colour into play.
    std::vector<std::int32_t> scoresForUpgrade = {20, 50, 100, 200, 350};
    // Relative weight of each colour index in a deal.
    std::vector<float> colorsProbabilities = {1, 1, 1, 1, 1, 1, 1, 1};
    float minPitch = 0.9f;
    float maxPitch = 1.1f;

    // The cross and the explosion act on cell [1, 1]; every colour in play needs a weight.
    bool Usable() const {
        if (columns < 2 || rows < 2 || cellSize <= 0.0f) return false;
        if (startColorsCount < 1 || colorsCount < startColorsCount) return false;
        if (colorsProbabilities.size() < static_cast<std::size_t>(colorsCount)) return false;
        return std::all_of(colorsProbabilities.begin(), colorsProbabilities.end(),
                           [](float w) { return w > 0.0f; });
    }

    template <class V>
    void Visit(V& v) {
        v("columns", columns);
        v("rows", rows);
        v("cellSize", cellSize);
        v("fieldPosition", fieldPosition);
        v("nextRingPosition", nextRingPosition);
        v("verticalOffset", verticalOffset);
        v("coinProbability", coinProbability);
        v("startColorsCount", startColorsCount);
        v("colorsCount", colorsCount);
        v("scoresForUpgrade", scoresForUpgrade);
        v("colorsProbabilities", colorsProbabilities);
        v("minPitch", minPitch);
        v("maxPitch", maxPitch);
    }
};

}  // namespace brickyard
