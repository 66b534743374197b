#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/BoosterType.h"
#include "framework/Grid.h"
#include "framework/LastChance.h"
#include "platform/Coords.h"

namespace brickyard {

// The cells the board boosters and the last chances clear, decided on a board of values
// (0 for an empty cell), in the order the screen removes them. A game's model clears
// them and puts them in its plan; the scene only plays the removal. An empty answer
// means there is nothing to act on, so the booster is not spent.
class BoardClears {
public:
    using Board = Grid<std::int32_t>;
    // The cells next to a cell along its edges (four on squares, six on hexagons).
    using Neighbours = std::function<std::vector<Coords>(Coords)>;

    // The four edge neighbours on the board: above, below, left, right.
    static std::vector<Coords> SquareNeighbours(const Board& board, Coords cell);
    // The edge neighbours and then the diagonals on the board, the area of a blast.
    static std::vector<Coords> Area(const Board& board, Coords cell, const Neighbours& neighbours);

    // ClearBrick, ClearNumber, Explosion and the two line boosters aimed at `target`; the
    // cells holding a brick that it removes, each once. Undo and RemoveFigure clear no
    // cells: they give nothing here.
    static std::vector<Coords> ForBooster(BoosterType type, const Board& board, Coords target,
                                          const Neighbours& neighbours);
    // The cells a last chance clears on the lost board (an explosion at the board's
    // centre, the lines in its middle).
    static std::vector<Coords> ForLastChance(const LastChance& lastChance, const Board& board,
                                             const Neighbours& neighbours);
    // The rows or columns a line last chance clears on a side of `size` cells: its
    // LinesCount kept on the board.
    static std::int32_t LinesCount(const LastChance& lastChance, std::int32_t size);

    // Empties the cells.
    static void Clear(Board& board, const std::vector<Coords>& cells);
};

}  // namespace brickyard
