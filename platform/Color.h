#pragma once

#include <cstdint>
#include <string>

namespace brickyard {

// Linear RGBA in 0..1, as the engine's colours.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // "#RRGGBB" or "#RRGGBBAA"; anything else gives nullopt-like white with ok = false.
    static Color FromHex(const std::string& hex, bool* ok = nullptr);
    std::string ToHex() const;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace brickyard
