#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "framework/Grid.h"
#include "platform/Coords.h"

namespace brickyard::test {

// A board drawn the way it looks on screen: rows of numbers, top row first, 0 for an
// empty cell. BoardPicture({{1, 0}, {2, 2}}) puts 1 at (0, 1) and the 2s in row 0.
inline Grid<int> BoardPicture(std::initializer_list<std::initializer_list<int>> rows) {
    const auto height = static_cast<std::int32_t>(rows.size());
    const auto width = height == 0 ? 0 : static_cast<std::int32_t>(rows.begin()->size());
    Grid<int> board(width, height);
    std::int32_t y = height - 1;
    for (const auto& row : rows) {
        if (static_cast<std::int32_t>(row.size()) != width) {
            throw std::invalid_argument("every row of a board picture needs the same length");
        }
        std::int32_t x = 0;
        for (const int number : row) board.at(x++, y) = number;
        --y;
    }
    return board;
}

// The square board's edge neighbours in the board's own order: above, below, left, right.
struct SquareNeighbours {
    Coords size;

    std::vector<Coords> operator()(Coords c) const {
        std::vector<Coords> result;
        const Coords candidates[] = {
            {c.x, c.y + 1}, {c.x, c.y - 1}, {c.x - 1, c.y}, {c.x + 1, c.y}};
        for (const Coords n : candidates) {
            if (n.x >= 0 && n.y >= 0 && n.x < size.x && n.y < size.y) result.push_back(n);
        }
        return result;
    }
};

}  // namespace brickyard::test
