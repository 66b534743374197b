#pragma once

#include <cstdint>

#include "framework/GameState.h"

namespace brickyard {

// What a number-lines record can hold. A cell holds a number the game deals or opens
// with (powers of two up to 32), multiplied by bricksToMerge once per merge it went
// through, or the largest integer a merge saturates at. A preview holds a number a cell
// can (the game deals 1 to 8, but any such number plays), or 0 or less, which the game
// deals afresh.
class NumberLinesRange {
public:
    static GameState::Range Of(std::int32_t bricksToMerge);
    static bool IsReachable(std::int32_t number, std::int32_t bricksToMerge);
};

}  // namespace brickyard
