#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/Coords.h"

namespace brickyard {

// The cells next to a cell of a number-lines board, in the order routes and groups try
// them: above, below, left, right, and on hexagons the two cells of the neighbouring
// columns that lie half a cell below (even column) or above (odd column). Held in place,
// so a search over the board asks it for every cell without allocating.
class NumberLinesNeighbours {
public:
    class List {
    public:
        const Coords* begin() const { return cells_.data(); }
        const Coords* end() const { return cells_.data() + count_; }
        std::size_t size() const { return count_; }
        void push_back(Coords c) { cells_[count_++] = c; }
        std::vector<Coords> ToVector() const { return {begin(), end()}; }

    private:
        std::array<Coords, 6> cells_{};
        std::size_t count_ = 0;
    };

    NumberLinesNeighbours() = default;
    NumberLinesNeighbours(Coords size, bool hexagonal) : size_(size), hexagonal_(hexagonal) {}

    List operator()(Coords c) const;
    bool Hexagonal() const { return hexagonal_; }

private:
    bool InBounds(Coords c) const { return c.x >= 0 && c.y >= 0 && c.x < size_.x && c.y < size_.y; }

    Coords size_;
    bool hexagonal_ = false;
};

}  // namespace brickyard
