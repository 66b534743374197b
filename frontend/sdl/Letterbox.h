#pragma once

#include <optional>

#include "platform/DrawList.h"
#include "platform/Vec2.h"

namespace brickyard {

// A rectangle in output pixels: origin top-left, y down, as SDL counts.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const PixelRect&) const = default;
    bool Empty() const { return width <= 0.0f || height <= 0.0f; }
};

// Fits the 720 x 1280 logical screen (origin lower-left, y up) into an output of some
// pixel size: scaled uniformly, centred, with bars on the two spare sides. Window
// points differ from output pixels on high-DPI displays by `pixelsPerPoint`.
class Letterbox {
public:
    Letterbox(int outputWidth, int outputHeight, float pixelsPerPoint = 1.0f);

    // Output pixels per logical unit.
    float Scale() const { return scale_; }
    float PixelsPerPoint() const { return pixelsPerPoint_; }
    bool Empty() const { return empty_; }
    // Where the logical screen lands, in output pixels.
    PixelRect Viewport() const;

    Vec2 ToPixel(Vec2 logical) const;
    Vec2 ToLogical(Vec2 pixel) const;
    // A window coordinate (mouse, touch) to the logical point under it.
    Vec2 WindowToLogical(Vec2 windowPoint) const;
    // A logical rectangle in output pixels (its top-left corner and extent).
    PixelRect ToPixelRect(const ScreenRect& logical) const;

private:
    float pixelsPerPoint_;
    float scale_;
    Vec2 offset_;
    bool empty_;
};

// The overlap of two pixel rectangles; nullopt when they do not overlap.
std::optional<PixelRect> Intersect(const PixelRect& a, const PixelRect& b);

}  // namespace brickyard
