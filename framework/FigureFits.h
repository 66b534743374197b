#pragma once

#include <cstdint>
#include <vector>

#include "framework/Grid.h"
#include "platform/Coords.h"

namespace brickyard {

// Where a figure may go on a board of values (0 for an empty cell), for the models of the
// block games: the cells a shape covers when turned, and the places it fits. The same
// cells, in the same order, as a figure built in its slot covers on screen.
class FigureFits {
public:
    // A grid indexed [row][column] with row 0 on top; 1 marks a brick.
    using Shape = std::vector<std::vector<std::int32_t>>;
    using Board = Grid<std::int32_t>;

    // The cells the shape covers, turned counter-clockwise by `quarterTurns` quarter
    // turns, relative to its bounding box's lower-left corner, in brick order (bottom
    // row first, each left to right, as laid out before the turn).
    static std::vector<Coords> Cells(const Shape& shape, std::int32_t quarterTurns);
    // Whether every cell, moved by `origin`, is on the board and empty.
    static bool FitsAt(const Board& board, Coords origin, const std::vector<Coords>& cells);
    // Every origin (columns left to right, each bottom up) where the cells fit.
    static std::vector<Coords> Places(const Board& board, const std::vector<Coords>& cells);
    // Whether the cells fit anywhere.
    static bool FitsAnywhere(const Board& board, const std::vector<Coords>& cells);
};

}  // namespace brickyard
