#pragma once

#include <cstdint>
#include <functional>
#include <ostream>

namespace brickyard {

// Integer grid coordinates: x is the column from the left, y the row from the bottom.
struct Coords {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Coords() = default;
    constexpr Coords(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    constexpr Coords operator+(Coords o) const { return {x + o.x, y + o.y}; }
    constexpr Coords operator-(Coords o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Coords&) const = default;
    constexpr auto operator<=>(const Coords&) const = default;

    // Stored as {"x": ..., "y": ...}.
    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
    }
};

inline std::ostream& operator<<(std::ostream& os, Coords c) {
    return os << '(' << c.x << ", " << c.y << ')';
}

}  // namespace brickyard

template <>
struct std::hash<brickyard::Coords> {
    std::size_t operator()(brickyard::Coords c) const noexcept {
        return std::hash<std::int64_t>{}((std::int64_t{c.x} << 32) ^ static_cast<std::uint32_t>(c.y));
    }
};
