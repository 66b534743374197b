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

// The first five keep their numbers: the browser page sends keys by number.
enum class KeyCode {
    Left,
    Right,
    Down,
    Up,
    Escape,
    Enter,
    Space,
    Tab,
    R,
    PageUp,
    PageDown,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
};
// The last key code, for checking numbers that come from outside.
constexpr KeyCode kLastKeyCode = KeyCode::Digit9;

// A key going down; the system sends it again, as a repeat, while the key is held.
struct KeyInput {
    KeyCode key = KeyCode::Left;
    bool repeat = false;
};

using InputEvent = std::variant<PointerInput, KeyInput>;

}  // namespace brickyard
