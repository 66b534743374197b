#pragma once

#include <cmath>

namespace brickyard {

// Two 32-bit floats: positions and sizes in a layout rectangle's units or in world units.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    // Component-wise product and quotient, as layout formulas use them.
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vec2 Divide(Vec2 a, Vec2 b) { return {a.x / b.x, a.y / b.y}; }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    float Magnitude() const { return std::hypot(x, y); }

    // Authored records store a point as {"x": .., "y": ..}.
    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
    }
};

// Local scale keeps three components as the engine does; only x and y affect layout.
struct Vec3 {
    float x = 1.0f;
    float y = 1.0f;
    float z = 1.0f;
    constexpr bool operator==(const Vec3&) const = default;
};

}  // namespace brickyard
