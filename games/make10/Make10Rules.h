#pragma once

#include <cstdint>
#include <vector>

#include "framework/Grid.h"
#include "games/make10/FiguresMake10.h"
#include "platform/Coords.h"

namespace brickyard {

// The rule decisions of the Make-10 game over a board of numbers (0 for an empty cell):
// which lines make ten, which cell a merge gathers into, the numbers of a new figure.
class Make10Rules {
public:
    using Values = Grid<std::int32_t>;

    // The authored number range: figures hold minValue to maxValue, a line merges at
    // maxNumber.
    struct Bounds {
        std::int32_t minValue = 1;
        std::int32_t maxValue = 6;
        std::int32_t maxNumber = 10;
    };

    // The lines through a cell that merge.
    struct Lines {
        std::int32_t count = 0;  // 0, 1 or 2
        Coords target;
        std::vector<Coords> cells;  // the row's cells, then the column's
    };

    // Sums of a whole row or column, gaps and all; stored numbers may be anything, so
    // the sum is kept wide and shown clamped.
    static std::int64_t RowSum(const Values& values, std::int32_t y);
    static std::int64_t ColumnSum(const Values& values, std::int32_t x);

    // How many lines through the cell add up to exactly maxNumber, and their cells
    // (the cell itself listed in both when both lines do).
    static Lines GetBrickLines(const Values& values, Coords cell, std::int32_t maxNumber);
    // Of the candidate cells, in order, the first with the most merging lines; count 0
    // when none has one.
    static Lines BestLines(const Values& values, const std::vector<Coords>& candidates,
                           std::int32_t maxNumber);
    // Every cell holding a brick, x outer and y inner.
    static std::vector<Coords> OccupiedCells(const Values& values);

    // The numbers of a figure of this shape in brick order (bottom row first, left to
    // right). Numbers are taken from `given` while it lasts; the rest are drawn so that
    // no row or column of the figure reaches maxNumber, leaving at least minValue for
    // every brick still to come in it.
    static std::vector<std::int32_t> DrawNumbers(const FiguresMake10::Shape& shape,
                                                 const Bounds& bounds,
                                                 const std::vector<std::int32_t>& given);
    // Whether every draw of every shape has a range to draw from: at least minValue (1
    // or more) wherever it stands.
    static bool BoundsHold(const Bounds& bounds);
};

}  // namespace brickyard
