#pragma once

#include <cstdint>

#include "framework/BrickField.h"

namespace brickyard {

// Removes linesCount columns from coordX on; per column, every row from the bottom.
class ClearVerticalLines {
public:
    static void Execute(BrickField& field, std::int32_t coordX, std::int32_t linesCount);
};

}  // namespace brickyard
