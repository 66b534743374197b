#pragma once

#include <cstdint>
#include <vector>

#include "games/rings/RingsRules.h"
#include "platform/Coords.h"

namespace brickyard {

// Clears row coordY, x from 0 to width - 1.
// Acts on the board's values and gives the cells it cleared, in order; the screen plays
// their clearing from that list.
class ClearHorizontalLinesRings {
public:
    static std::vector<Coords> Execute(RingValues& rings, std::int32_t coordY);
};

}  // namespace brickyard
