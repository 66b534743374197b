#pragma once

#include "framework/Grid.h"
#include "platform/Ref.h"

namespace brickyard {

class RingsController;

// The rings board indexed [x, y]; every cell holds a rings controller, rings or none.
using RingsBoard = Grid<Ref<RingsController>>;

}  // namespace brickyard
