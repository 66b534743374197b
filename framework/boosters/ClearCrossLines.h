#pragma once

#include "framework/BrickField.h"

namespace brickyard {

// Removes the middle row and then the middle column (the upper middle on an even size).
class ClearCrossLines {
public:
    static void Execute(BrickField& field);
};

}  // namespace brickyard
