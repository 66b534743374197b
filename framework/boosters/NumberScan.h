#pragma once

#include <functional>

#include "framework/BrickField.h"

namespace brickyard {

// Removes, in board scan order, every brick whose number passes the test; what the
// number-clearing actions share.
class NumberScan {
public:
    static void DestroyWhere(BrickField& field, const std::function<bool(std::int32_t)>& matches);
};

}  // namespace brickyard
