#pragma once

#include <cstdint>
#include <vector>

#include "platform/Vec2.h"

namespace brickyard {

// A square coverage mask that the procedural sprites are painted into. Shapes are given
// in the sprite's own square, x and y in [-1, 1] with y up, and are anti-aliased by
// their exact signed distance to each pixel centre, so edges stay smooth at any size.
class SpriteMask {
public:
    enum class Mode { Paint, Erase };

    explicit SpriteMask(int size);

    int Size() const { return size_; }
    // Coverage 0..255 of a pixel; row 0 is the top row.
    std::uint8_t At(int x, int y) const;
    std::vector<std::uint8_t> Bytes() const;
    bool Empty() const;

    // Paint adds coverage, Erase cuts it away (holes, gaps).
    void SetMode(Mode mode) { mode_ = mode; }
    // Later shapes are turned counter-clockwise by `degrees`, scaled and then moved.
    void SetTransform(float degrees, float scale = 1.0f, Vec2 offset = {});
    void ResetTransform() { SetTransform(0.0f); }

    void Circle(Vec2 centre, float radius);
    // A circle outline of the given stroke width, centred on `radius`.
    void Ring(Vec2 centre, float radius, float thickness);
    // An outline from `fromDegrees` counter-clockwise to `toDegrees`, with round caps.
    void Arc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float thickness);
    // A stroke with round caps.
    void Line(Vec2 a, Vec2 b, float thickness);
    // A simple polygon (any winding); `rounding` grows it outward with round corners.
    void Polygon(const std::vector<Vec2>& points, float rounding = 0.0f);
    void Box(Vec2 centre, Vec2 halfSize, float cornerRadius = 0.0f);

private:
    struct Bounds {
        Vec2 min;
        Vec2 max;
    };

    template <typename Distance>
    void Fill(Bounds shapeBounds, Distance distance);
    Vec2 PixelToShape(Vec2 pixel) const;
    Vec2 ShapeToPixel(Vec2 shape) const;
    void Cover(int index, float coverage);

    int size_;
    std::vector<float> coverage_;
    Mode mode_ = Mode::Paint;
    float cos_ = 1.0f;
    float sin_ = 0.0f;
    float scale_ = 1.0f;
    Vec2 offset_;
};

}  // namespace brickyard
