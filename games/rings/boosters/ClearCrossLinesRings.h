#pragma once

#include <cstdint>
#include <vector>

#include "games/rings/RingsRules.h"
#include "platform/Coords.h"

namespace brickyard {

// Clears row 1 and then column 1, the middle of the 3 x 3 board (the centre twice, the
// second time already empty).
// Acts on the board's values and gives the cells it cleared, in order; the screen plays
// their clearing from that list.
class ClearCrossLinesRings {
public:
    static std::vector<Coords> Execute(RingValues& rings);
};

}  // namespace brickyard
