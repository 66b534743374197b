#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Vec2.h"

namespace brickyard {

// An axis-aligned rectangle in logical screen units (origin lower-left).
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const ScreenRect&) const = default;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

enum class TextAlign { Left, Center, Right };

// One primitive of a frame, already in logical screen units.
struct DrawCommand {
    enum class Kind { RoundedRect, Sprite, Text };

    Kind kind = Kind::RoundedRect;
    Vec2 center;             // centre of the primitive
    Vec2 size;               // width and height before rotation
    float rotation = 0.0f;   // degrees, counter-clockwise about the centre
    Color color;             // alpha already multiplied by every enclosing fade
    float cornerRadius = 0;  // RoundedRect: radius in logical units
    std::string sprite;      // Sprite: the name of a procedurally drawn picture
    std::string text;        // Text: UTF-8 string
    float fontSize = 32.0f;  // Text: height in logical units
    TextAlign align = TextAlign::Center;
    bool bold = false;
    std::optional<ScreenRect> clip;  // drawn only inside this rectangle

    bool operator==(const DrawCommand&) const = default;
};

// What a front end needs to draw one frame: back to front.
struct DrawList {
    static constexpr float kScreenWidth = 720.0f;
    static constexpr float kScreenHeight = 1280.0f;

    Color background = {0.1f, 0.1f, 0.12f, 1.0f};
    std::vector<DrawCommand> commands;

    bool operator==(const DrawList&) const = default;
};

}  // namespace brickyard
