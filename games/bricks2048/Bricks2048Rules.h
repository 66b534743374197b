#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/Grid.h"
#include "platform/Coords.h"

namespace brickyard {

// The rule decisions of the 2048-bricks game over a board of numbers (0 for an empty
// cell): what is dealt, where a steered brick may go, which bricks merge and where
// hanging bricks fall. The controller plays their results on screen.
class Bricks2048Rules {
public:
    using Values = Grid<std::int32_t>;
    using Neighbours = std::function<std::vector<Coords>(Coords)>;

    // A group of equal bricks that slides into its target cell.
    struct Group {
        Coords target;
        // Every cell of the group, the target first, in discovery order.
        std::vector<Coords> area;
        // For each other cell of the area, in area order: the cells still to step
        // through on the way to the target, the target last.
        std::vector<std::vector<Coords>> paths;
    };

    // A brick that falls straight down into the lowest empty cell below it.
    struct Drop {
        Coords from;
        Coords to;
    };

    // The top cell of the middle column (the right one of two middle columns).
    static Coords SpawnCell(Coords size) { return {size.x / 2, size.y - 1}; }

    // One of 2, 4, 8 and 16, equally likely.
    static std::int32_t GetRandomNumber();
    // log2(n) - 1 to the nearest integer; 0 below 2, where log2 would say nothing.
    static std::int32_t GetColorIndex(std::int32_t number);
    // Whether a number can be a brick: a power of two from 2 up.
    static bool IsBrickNumber(std::int32_t number);
    // The opening bottom row: 2, 4, ..., 2^width once each, in random order.
    static std::vector<std::int32_t> OpeningRow(std::int32_t width);
    // The brick a group of `size` bricks of `number` becomes: the number times the power
    // of two nearest to the size (a tie counts up: three make four times the number),
    // kept within range.
    static std::int32_t MergedNumber(std::int32_t number, std::size_t size);

    // Whether a steered brick may step into the cell: on the board and empty.
    static bool CanEnter(const Values& values, Coords cell);
    // The column a tap on `column` sends a brick in cell `from` to: the column itself when
    // every cell of the row on the way is empty, otherwise the brick stays in its column.
    // A column off the board is none to go to.
    static std::optional<std::int32_t> TapTarget(const Values& values, Coords from,
                                                 std::int32_t column);

    // The groups that merge into the given cells, in the cells' order, each found on the
    // board as the earlier groups of the pass have left it: their other cells are
    // emptied in `values` (the targets keep their numbers until the group arrives).
    static std::vector<Group> TakeGroups(Values& values, const std::vector<Coords>& cells,
                                         const Neighbours& neighbours);
    // Lets every hanging brick fall, scanning each column from the bottom up, and returns
    // the falls in that order; `values` is settled afterwards.
    static std::vector<Drop> Settle(Values& values);

    // Why a stored game cannot be resumed on a board of `size`, or nothing when it can:
    // a board of another length, a cell that holds no brick number, a taken spawn cell,
    // or a falling or next number that is no brick number.
    static std::optional<std::string> StoredGameProblem(const std::vector<std::int32_t>& field,
                                                        Coords size, std::int32_t currentBrick,
                                                        std::int32_t nextBrick);
};

}  // namespace brickyard
