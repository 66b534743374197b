#pragma once

#include "framework/InputController.h"

namespace brickyard {

// Steers with the arrow keys: each frame, left, then right, then down, as pressed.
class StandaloneInputController : public InputController {
protected:
    void Update() override;
};

}  // namespace brickyard
