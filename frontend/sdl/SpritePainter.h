#pragma once

#include <string_view>

#include "frontend/sdl/SpriteMask.h"

namespace brickyard {

// Draws every picture of the sprite catalogue from vector shapes, in full coverage
// (the draw command's colour tints it later).
class SpritePainter {
public:
    // Paints the named picture into the mask; false, with nothing painted, for a name
    // the catalogue does not have.
    static bool Paint(std::string_view name, SpriteMask& mask);
};

}  // namespace brickyard
