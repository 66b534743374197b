#pragma once

#include <vector>

#include "framework/NumberedBrick.h"
#include "platform/Coords.h"
#include "platform/Ref.h"

namespace brickyard {

// A brick and the cells it walks through, first step first, on its way to a merge.
struct BrickPath {
    Ref<NumberedBrick> brick;
    std::vector<Coords> path;
};

}  // namespace brickyard
