/*
 * Works on plain values, without scene objects. Cells turns a shape into offsets from its
 * lower-left corner, and the searches try those offsets from each board cell as origin, with
 * FitsAt as their shared test.
 */
#include "framework/FigureFits.h"

#include <algorithm>

namespace brickyard {

std::vector<Coords> FigureFits::Cells(const Shape& shape, std::int32_t quarterTurns) {
    const auto rows = static_cast<std::int32_t>(shape.size());
    std::vector<Coords> cells;
    for (std::int32_t r = 0; r < rows; ++r) {
        const auto& row = shape[static_cast<std::size_t>(rows - 1 - r)];
        for (std::int32_t c = 0; c < static_cast<std::int32_t>(row.size()); ++c) {
            if (row[static_cast<std::size_t>(c)] == 1) cells.push_back({c, r});
        }
    }
    // The second remainder brings negative turns into 0 to 3: -1 becomes 3.
    const std::int32_t turns = ((quarterTurns % 4) + 4) % 4;
    for (Coords& cell : cells) {
        for (std::int32_t t = 0; t < turns; ++t) cell = {-cell.y, cell.x};
    }
    if (cells.empty()) return cells;
    // A turn can push cells below zero, so the box is moved back to (0, 0). The rows {1,0} over
    // {1,1} give (0,0), (1,0), (0,1); one turn makes them (0,0), (0,1), (-1,0), and the shift
    // (1,0), (1,1), (0,0).
    Coords low = cells.front();
    for (const Coords cell : cells) low = {std::min(low.x, cell.x), std::min(low.y, cell.y)};
    for (Coords& cell : cells) cell = cell - low;
    return cells;
}

bool FigureFits::FitsAt(const Board& board, Coords origin, const std::vector<Coords>& cells) {
    for (const Coords c : cells) {
        const Coords cell = origin + c;
        // The bounds test comes first so that at() is reached only for cells on the board.
        if (!board.InBounds(cell) || board.at(cell) != 0) return false;
    }
    return true;
}

std::vector<Coords> FigureFits::Places(const Board& board, const std::vector<Coords>& cells) {
    std::vector<Coords> places;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (FitsAt(board, {x, y}, cells)) places.push_back({x, y});
        }
    }
    return places;
}

bool FigureFits::FitsAnywhere(const Board& board, const std::vector<Coords>& cells) {
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (FitsAt(board, {x, y}, cells)) return true;
        }
    }
    return false;
}

}  // namespace brickyard
