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
    // The side, in whole pixels, that a picture drawn `pixels` wide is painted at: steps
    // that grow with the size, so a sprite that grows in an animation reuses its masks.
    static int SideFor(float pixels);
};

}  // namespace brickyard
