#pragma once

#include <cstdint>
#include <vector>

#include "games/rings/RingsRules.h"
#include "platform/Coords.h"

namespace brickyard {

// Clears every ring of one cell.
// Acts on the board's values and gives the cells it cleared, in order; the screen plays
// their clearing from that list.
class ClearRing {
public:
    static std::vector<Coords> Execute(RingValues& rings, Coords coords);
};

}  // namespace brickyard
