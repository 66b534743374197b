#pragma once

#include <cmath>
#include <optional>

#include "platform/Vec2.h"

namespace brickyard {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). Layout is planar, so this is
// all of the engine's transform that the screen needs.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 RotateDegrees(float degrees) {
        const double r = degrees * 3.14159265358979323846 / 180.0;
        const float cs = static_cast<float>(std::cos(r));
        const float sn = static_cast<float>(std::sin(r));
        return {cs, sn, -sn, cs, 0, 0};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    std::optional<Affine2> Inverse() const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return std::nullopt;
        const float inv = 1.0f / det;
        const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
        return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    // Length of the images of the unit axes: the scale this map applies.
    Vec2 AxisScale() const { return {std::hypot(a, b), std::hypot(c, d)}; }
    // Rotation of the x axis, in degrees.
    float RotationDegrees() const {
        return static_cast<float>(std::atan2(b, a) * 180.0 / 3.14159265358979323846);
    }
};

}  // namespace brickyard
