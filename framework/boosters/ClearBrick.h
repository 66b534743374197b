#pragma once

#include "framework/BrickField.h"
#include "platform/Coords.h"

namespace brickyard {

// Removes the brick in one cell.
class ClearBrick {
public:
    static void Execute(BrickField& field, Coords coords);
};

}  // namespace brickyard
