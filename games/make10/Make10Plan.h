#pragma once

#include <cstdint>
#include <vector>

#include "framework/Grid.h"
#include "platform/Coords.h"

namespace brickyard {

// One waiting figure of the Make-10 game as plain values: its shape (-1 for a used slot),
// its turn in degrees and the numbers of its bricks in brick order (bottom row first,
// left to right, as laid out before the turn). `cells` are the cells it covers, turned,
// from its lower-left corner in the same order; they follow from shape and turn.
struct Make10Figure {
    std::int32_t shape = -1;
    float rotation = 0.0f;
    std::vector<std::int32_t> numbers;
    std::vector<Coords> cells;

    bool Used() const { return shape < 0; }
    friend bool operator==(const Make10Figure&, const Make10Figure&) = default;
};

// One merge of a line (or a row and a column) that makes ten: every other brick of it
// slides to the target cell by cell and goes; then the target goes, for a point and a coin.
struct Make10Merge {
    Coords target;
    // Per sliding brick: the cells it steps through, its own cell first, the target last.
    std::vector<std::vector<Coords>> paths;
    // Found by a look over the whole board rather than through the placed bricks: it
    // starts after the game's short pause.
    bool afterPause = false;
};

// Everything one move (a placement, a booster, a last chance, a resume) does, decided
// before anything moves on screen, and the position after it.
struct Make10Plan {
    enum class Kind { Place, ClearCells, RemoveFigure, Undo, LastChance, Start };

    Kind kind = Kind::Place;
    // Place and RemoveFigure: the slot.
    std::int32_t slot = -1;
    // Place: the cells the figure's bricks land on, in brick order, and their numbers.
    std::vector<Coords> placed;
    std::vector<std::int32_t> placedNumbers;
    // ClearCells and LastChance: the bricks taken off, in the order they go. An explosion
    // takes its centre first and its area a moment later, and its merges wait for its
    // effect to end.
    std::vector<Coords> cleared;
    bool explodes = false;
    Coords centre{-1, -1};
    // The merges in the order they happen.
    std::vector<Make10Merge> merges;
    // Whether a new set of figures was dealt: after the merges for a placement, at once
    // for a removed figure, before anything for a new game.
    bool dealt = false;
    // Start and Undo: whether the stored game was resumed rather than a new one dealt, and
    // the position as resumed, before what the record still owed.
    bool resumed = false;
    Grid<std::int32_t> resumedBoard;
    std::vector<Make10Figure> resumedFigures;
    std::int32_t points = 0;
    std::int32_t coins = 0;
    bool gameOver = false;

    // The position afterwards.
    Grid<std::int32_t> board;
    std::vector<Make10Figure> figures;
};

}  // namespace brickyard
