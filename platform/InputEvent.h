#pragma once

#include <variant>

#include "platform/Vec2.h"

namespace brickyard {

// Input as a front end delivers it, already in logical screen units (origin lower-left).
struct PointerInput {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    Vec2 position;
};

enum class KeyCode { Left, Right, Down, Up, Escape };

// A key going down; the system sends it again, as a repeat, while the key is held.
struct KeyInput {
    KeyCode key = KeyCode::Left;
    bool repeat = false;
};

using InputEvent = std::variant<PointerInput, KeyInput>;

}  // namespace brickyard
