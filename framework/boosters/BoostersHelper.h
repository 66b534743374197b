#pragma once

#include "framework/BrickField.h"
#include "platform/Coords.h"

namespace brickyard {

// The one way the booster actions remove a brick.
class BoostersHelper {
public:
    // Starts the brick's destroy animation and empties the cell at once, so the board is
    // already updated while the brick still plays out; an empty cell is left alone.
    // A cell off the board is a caller error.
    static void DestroyBrick(BrickField& field, Coords coords);
};

}  // namespace brickyard
