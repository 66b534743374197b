/*
 * Fills a draw command from the text, scaling the font by height; empty text returns false,
 * command untouched.
 */
#include "platform/Text.h"

namespace brickyard {

bool Text::Describe(DrawCommand& command, Vec2 scale) const {
    if (text.empty()) return false;
    command.kind = DrawCommand::Kind::Text;
    command.text = text;
    command.fontSize = fontSize * scale.y;
    command.align = alignment;
    command.bold = bold;
    return true;
}

}  // namespace brickyard
