#pragma once

#include <cstdint>

#include "games/rings/RingsBoard.h"
#include "platform/Coords.h"

namespace brickyard {

// Clears row 1 and then column 1, the middle of the 3 x 3 board (the centre twice, the
// second time already empty).
class ClearCrossLinesRings {
public:
    static void Execute(RingsBoard& rings);
};

}  // namespace brickyard
