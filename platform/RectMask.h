#pragma once

#include "platform/UiBehaviour.h"

namespace brickyard {

// Clips its object and everything below it to the object's rectangle (its bounding box
// on screen): nothing outside is drawn or takes taps. Nested masks intersect.
class RectMask final : public UiBehaviour {
public:
    RectMask() : UiBehaviour(Role::RectMask) {}
};

}  // namespace brickyard
