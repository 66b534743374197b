#pragma once

#include "platform/Color.h"
#include "platform/Vec2.h"

namespace brickyard {

// Maps screen pixels to world (logical layout) units. The screen of the headless driver
// and of tests is the logical screen itself; a window may scale and offset it.
class Camera {
public:
    Vec2 ScreenToWorld(Vec2 screen) const { return (screen - offset_) / pixelsPerUnit_; }
    Vec2 WorldToScreen(Vec2 world) const { return world * pixelsPerUnit_ + offset_; }
    void SetMapping(float pixelsPerUnit, Vec2 offset) {
        pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
        offset_ = offset;
    }
    float PixelsPerUnit() const { return pixelsPerUnit_; }

    // What the screen is cleared to before the frame is drawn (themes set it).
    Color backgroundColor = {0.1f, 0.1f, 0.12f, 1.0f};

    // The scene's main camera.
    static Camera& main() {
        static Camera camera;
        return camera;
    }

private:
    float pixelsPerUnit_ = 1.0f;
    Vec2 offset_;
};

}  // namespace brickyard
