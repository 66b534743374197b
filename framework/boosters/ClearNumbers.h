#pragma once

#include <cstdint>

#include "framework/BrickField.h"

namespace brickyard {

// Removes every brick whose number is at most maxValue (x outer, y inner).
class ClearNumbers {
public:
    static void Execute(BrickField& field, std::int32_t maxValue);
};

}  // namespace brickyard
