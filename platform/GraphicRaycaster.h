#pragma once

#include "platform/UiBehaviour.h"

namespace brickyard {

// On the object of a drawing layer's Canvas: the layer's graphics take taps.
class GraphicRaycaster final : public UiBehaviour {
public:
    GraphicRaycaster() : UiBehaviour(Role::Raycaster) {}
};

}  // namespace brickyard
