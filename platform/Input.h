#pragma once

#include <vector>

#include "platform/InputEvent.h"

namespace brickyard {

// Static access to the current EventSystem's keys, for components' Update.
class Input {
public:
    // True during the frame whose input stage dispatched a press of the key; false when
    // no event system is installed.
    static bool GetKeyDown(KeyCode key);
    // Every key press the frame's input stage dispatched, in order, repeats included
    // (a copy: a handler may feed more); none when no event system is installed.
    static std::vector<KeyInput> KeyPresses();
};

}  // namespace brickyard
