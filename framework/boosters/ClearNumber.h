#pragma once

#include <cstdint>

#include "framework/BrickField.h"

namespace brickyard {

// Removes every brick carrying exactly this number (x outer, y inner).
class ClearNumber {
public:
    static void Execute(BrickField& field, std::int32_t value);
};

}  // namespace brickyard
