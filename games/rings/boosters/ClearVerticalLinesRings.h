#pragma once

#include <cstdint>
#include <vector>

#include "games/rings/RingsRules.h"
#include "platform/Coords.h"

namespace brickyard {

// Clears column coordX, y from 0 to height - 1.
// Acts on the board's values and gives the cells it cleared, in order; the screen plays
// their clearing from that list.
class ClearVerticalLinesRings {
public:
    static std::vector<Coords> Execute(RingValues& rings, std::int32_t coordX);
};

}  // namespace brickyard
