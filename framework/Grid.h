#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Coords.h"

namespace brickyard {

// A board-shaped container: cell (x, y) is column x from the left and row y from the
// bottom. Cells are stored column after column (index x * height + y), the same order
// as a stored board, so a board round-trips through its stored form without reshuffling.
template <class T>
class Grid {
    // std::vector<bool> hands out proxies, which would break at() returning T&.
    static_assert(!std::is_same_v<T, bool>, "use Grid<std::uint8_t> for flags");

public:
    Grid() = default;
    Grid(std::int32_t width, std::int32_t height, const T& value = T{})
        : width_(CheckedLength(width)),
          height_(CheckedLength(height)),
          cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), value) {}
    explicit Grid(Coords size, const T& value = T{}) : Grid(size.x, size.y, value) {}

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    Coords Size() const { return {width_, height_}; }

    bool InBounds(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }
    bool InBounds(Coords c) const { return InBounds(c.x, c.y); }

    // Off-board coordinates are a caller error and throw std::out_of_range.
    T& at(std::int32_t x, std::int32_t y) { return cells_[Index(x, y)]; }
    const T& at(std::int32_t x, std::int32_t y) const { return cells_[Index(x, y)]; }
    T& at(Coords c) { return at(c.x, c.y); }
    const T& at(Coords c) const { return at(c.x, c.y); }

    void Fill(const T& value) { cells_.assign(cells_.size(), value); }

    friend bool operator==(const Grid&, const Grid&) = default;

private:
    static std::int32_t CheckedLength(std::int32_t length) {
        if (length < 0) throw std::invalid_argument("grid size must not be negative");
        return length;
    }

    std::size_t Index(std::int32_t x, std::int32_t y) const {
        if (!InBounds(x, y)) {
            throw std::out_of_range("cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                    ") is off the " + std::to_string(width_) + " x " +
                                    std::to_string(height_) + " board");
        }
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) +
               static_cast<std::size_t>(y);
    }

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<T> cells_;
};

}  // namespace brickyard
