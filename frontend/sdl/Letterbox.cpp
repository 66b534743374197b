/*
 * Computes one uniform scale and one offset in the constructor; the other methods apply them,
 * forwards or backwards. Logical y runs up and pixel y runs down, so each conversion of a point
 * mirrors y about the screen height. Intersect stands apart and works purely in pixels.
 */
#include "frontend/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace brickyard {

Letterbox::Letterbox(int outputWidth, int outputHeight, float pixelsPerPoint)
    : pixelsPerPoint_(pixelsPerPoint > 0.0f && std::isfinite(pixelsPerPoint) ? pixelsPerPoint
                                                                             : 1.0f),
      empty_(outputWidth <= 0 || outputHeight <= 0) {
    // A minimised window reports zero pixels; keep the mapping finite all the same.
    const float width = static_cast<float>(std::max(outputWidth, 1));
    const float height = static_cast<float>(std::max(outputHeight, 1));
    // The tighter side decides: a 1440 x 1280 output gives min(2, 1) = 1, and the spare 720 pixels
    // become bars of 360 on the left and right.
    scale_ = std::min(width / DrawList::kScreenWidth, height / DrawList::kScreenHeight);
    offset_ = {(width - DrawList::kScreenWidth * scale_) * 0.5f,
               (height - DrawList::kScreenHeight * scale_) * 0.5f};
}

PixelRect Letterbox::Viewport() const {
    return {offset_.x, offset_.y, DrawList::kScreenWidth * scale_,
            DrawList::kScreenHeight * scale_};
}

Vec2 Letterbox::ToPixel(Vec2 logical) const {
    return {offset_.x + logical.x * scale_,
            offset_.y + (DrawList::kScreenHeight - logical.y) * scale_};
}

Vec2 Letterbox::ToLogical(Vec2 pixel) const {
    return {(pixel.x - offset_.x) / scale_,
            DrawList::kScreenHeight - (pixel.y - offset_.y) / scale_};
}

Vec2 Letterbox::WindowToLogical(Vec2 windowPoint) const {
    return ToLogical(windowPoint * pixelsPerPoint_);
}

PixelRect Letterbox::ToPixelRect(const ScreenRect& logical) const {
    // With y up, the top edge lies at y + height.
    const Vec2 topLeft = ToPixel({logical.x, logical.y + logical.height});
    return {topLeft.x, topLeft.y, logical.width * scale_, logical.height * scale_};
}

std::optional<PixelRect> Intersect(const PixelRect& a, const PixelRect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that merely share an edge do not overlap.
    if (!(right > left && bottom > top)) return std::nullopt;
    return PixelRect{left, top, right - left, bottom - top};
}

}  // namespace brickyard
