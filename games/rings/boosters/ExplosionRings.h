#pragma once

#include <cstdint>

#include "games/rings/RingsBoard.h"
#include "platform/Coords.h"

namespace brickyard {

// Clears the centre cell [1, 1] of the 3 x 3 board, whatever cell was tapped.
class ExplosionRings {
public:
    static void Execute(RingsBoard& rings);
};

}  // namespace brickyard
