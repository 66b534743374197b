#pragma once

#include <vector>

#include "framework/BrickField.h"
#include "platform/Coords.h"

namespace brickyard {

// Removes the bricks of the given cells, in order (the area around an exploded cell).
class Explosion {
public:
    static void Execute(BrickField& field, const std::vector<Coords>& adjacentCoords);
};

}  // namespace brickyard
