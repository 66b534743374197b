/*
 * Multiplies colour and tint channel by channel, alpha included, without clamping.
 */
#include "platform/Graphic.h"

namespace brickyard {

Color Graphic::DisplayColor() const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            color.a * stateTint_.a};
}

}  // namespace brickyard
