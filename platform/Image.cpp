/*
 * Chooses the draw kind by whether a sprite is named.
 */
#include "platform/Image.h"

#include <algorithm>

namespace brickyard {

bool Image::Describe(DrawCommand& command, Vec2) const {
    if (sprite.empty()) {
        command.kind = DrawCommand::Kind::RoundedRect;
        const float radius = std::clamp(cornerRadius, 0.0f, 0.5f);
        // The size is already scaled: 0.25 on 200 by 80 gives 20.
        command.cornerRadius = radius * std::min(command.size.x, command.size.y);
    } else {
        command.kind = DrawCommand::Kind::Sprite;
        command.sprite = sprite;
    }
    return true;
}

}  // namespace brickyard
