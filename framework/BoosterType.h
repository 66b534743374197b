#pragma once

#include <cstdint>

namespace brickyard {

// The booster kinds; the kind decides what the board highlights as its target and what
// the game's booster execution does.
enum class BoosterType : std::int32_t {
    Undo = 0,
    ClearBrick = 1,
    ClearNumber = 2,
    Explosion = 3,
    RemoveFigure = 4,
    ClearHorizontalLine = 5,
    ClearVerticalLine = 6,
};

constexpr bool IsKnownBoosterType(BoosterType type) {
    return type >= BoosterType::Undo && type <= BoosterType::ClearVerticalLine;
}

}  // namespace brickyard
