#pragma once

#include <string>

#include "platform/Graphic.h"

namespace brickyard {

// A line of text laid out in its rectangle. Hidden by disabling the component.
class Text final : public Graphic {
public:
    std::string text;
    float fontSize = 32.0f;  // height of a line in layout units
    TextAlign alignment = TextAlign::Center;
    bool bold = false;

    bool Describe(DrawCommand& command, Vec2 scale) const override;
};

}  // namespace brickyard
