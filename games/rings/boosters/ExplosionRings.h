#pragma once

#include <cstdint>
#include <vector>

#include "games/rings/RingsRules.h"
#include "platform/Coords.h"

namespace brickyard {

// Clears the centre cell [1, 1] of the 3 x 3 board, whatever cell was tapped.
// Acts on the board's values and gives the cells it cleared, in order; the screen plays
// their clearing from that list.
class ExplosionRings {
public:
    static std::vector<Coords> Execute(RingValues& rings);
};

}  // namespace brickyard
