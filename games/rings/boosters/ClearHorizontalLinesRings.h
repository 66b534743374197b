#pragma once

#include <cstdint>

#include "games/rings/RingsBoard.h"
#include "platform/Coords.h"

namespace brickyard {

// Clears every cell of a row, left to right.
class ClearHorizontalLinesRings {
public:
    static void Execute(RingsBoard& rings, std::int32_t coordY);
};

}  // namespace brickyard
