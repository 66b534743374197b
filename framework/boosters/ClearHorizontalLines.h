#pragma once

#include <cstdint>

#include "framework/BrickField.h"

namespace brickyard {

// Removes linesCount rows from coordY up; per column, the rows in order.
class ClearHorizontalLines {
public:
    static void Execute(BrickField& field, std::int32_t coordY, std::int32_t linesCount);
};

}  // namespace brickyard
