#pragma once

#include "framework/InputController.h"

namespace brickyard {

// Steers with the arrow keys: every press of the frame in the order it came, so two
// quick taps of one arrow move twice; a held arrow steers on with the system's key
// repeat.
class StandaloneInputController : public InputController {
protected:
    void Update() override;
};

}  // namespace brickyard
