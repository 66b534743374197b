#pragma once

#include <string>

#include "platform/Graphic.h"

namespace brickyard {

// A filled rectangle or a picture. With no sprite it is a plain rectangle whose corners
// are rounded by `cornerRadius`, a fraction of the shorter drawn side (0 = square
// corners, 0.5 = a pill or a circle), so that the rounding follows animated scale.
// A sprite is a SpriteCatalog name, drawn by the front end and tinted with the colour.
class Image final : public Graphic {
public:
    std::string sprite;
    float cornerRadius = 0.0f;

    bool Describe(DrawCommand& command, Vec2 scale) const override;
};

}  // namespace brickyard
