#pragma once

#include "platform/Vec2.h"

namespace brickyard {

// Where an ad service puts a view: a named place on the screen, shifted by `offset`.
struct AdPlacement {
    enum class Position { BottomCenter, Centered };
    Position position = Position::Centered;
    Vec2 offset;
    Vec2 size;
};

}  // namespace brickyard
