#pragma once

#include "framework/Grid.h"
#include "platform/Ref.h"

namespace brickyard {

class NumberedBrick;

// A board of numbered bricks indexed [x, y]; a null reference is an empty cell (a brick
// whose object has been destroyed reads as empty too).
using BrickField = Grid<Ref<NumberedBrick>>;

}  // namespace brickyard
