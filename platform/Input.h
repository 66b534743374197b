#pragma once

#include "platform/InputEvent.h"

namespace brickyard {

// Static access to the current EventSystem's keys, for components' Update.
class Input {
public:
    // True during the frame whose input stage dispatched a press of the key; false when
    // no event system is installed.
    static bool GetKeyDown(KeyCode key);
};

}  // namespace brickyard
