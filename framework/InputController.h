#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Event.h"

namespace brickyard {

// Base of the input components that turn taps, swipes, drags and keys into the four
// commands of a steered brick. The events are static: every subscriber in the process
// hears every input component.
class InputController : public Component {
public:
    static inline Event<> Left;
    static inline Event<> Right;
    static inline Event<> Down;
    // The column to move to.
    static inline Event<std::int32_t> Move;

    static void OnLeft();
    static void OnRight();
    static void OnDown();
    static void OnMove(std::int32_t column);
};

}  // namespace brickyard
