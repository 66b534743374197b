#pragma once

#include "platform/Template.h"
#include "platform/Vec2.h"

namespace brickyard {

// The authored look of the rings game's pieces.
class RingsTemplates {
public:
    // A rings cell: a transparent tap area over the whole cell, the drop-target outline,
    // the big, middle and small ring pictures ("SetColor", "Fade") and the clearing
    // effect picture ("Clear").
    static Template::Builder Cell(Vec2 size);
    // The holder of the waiting set, a cell's size; the set floats verticalOffset above
    // the finger while carried.
    static Template::Builder NextRing(Vec2 size, float verticalOffset);
    // A bar along a completed line in the line's colour, showing for a moment.
    static Template::Builder LineVfx();
};

}  // namespace brickyard
