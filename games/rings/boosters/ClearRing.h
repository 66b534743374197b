#pragma once

#include <cstdint>

#include "games/rings/RingsBoard.h"
#include "platform/Coords.h"

namespace brickyard {

// Clears every ring of one cell.
class ClearRing {
public:
    static void Execute(RingsBoard& rings, Coords coords);
};

}  // namespace brickyard
