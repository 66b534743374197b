#pragma once

#include <cstdint>

#include "games/rings/RingsBoard.h"
#include "platform/Coords.h"

namespace brickyard {

// Clears every cell of a column, bottom to top.
class ClearVerticalLinesRings {
public:
    static void Execute(RingsBoard& rings, std::int32_t coordX);
};

}  // namespace brickyard
