#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/Grid.h"
#include "framework/WaveAlgorithm.h"
#include "platform/Coords.h"

namespace brickyard {

// The rule decisions of the 2048-bricks game over a board of numbers (0 for an empty
// cell): what is dealt, where a steered brick may go, which bricks merge and where
// hanging bricks fall. The controller plays their results on screen.
class Bricks2048Rules {
public:
    using Values = Grid<std::int32_t>;

    // The cells next to a cell along its edges that lie on a board of `size`: above,
    // below, left, right, the board's own order. Kept in place, as the merges ask for
    // them once per cell searched.
    struct EdgeNeighbours {
        struct Cells {
            std::array<Coords, 4> cells{};
            std::size_t count = 0;
            const Coords* begin() const { return cells.data(); }
            const Coords* end() const { return cells.data() + count; }
        };
        Coords size;
        Cells operator()(Coords c) const {
            Cells result;
            for (const Coords n : {Coords{c.x, c.y + 1}, Coords{c.x, c.y - 1}, Coords{c.x - 1, c.y},
                                   Coords{c.x + 1, c.y}}) {
                if (n.x >= 0 && n.y >= 0 && n.x < size.x && n.y < size.y)
                    result.cells[result.count++] = n;
            }
            return result;
        }
    };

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
    template <class Neighbours>
    static std::vector<Group> TakeGroups(Values& values, const std::vector<Coords>& cells,
                                         const Neighbours& neighbours) {
        std::vector<Group> groups;
        for (const Coords target : cells) {
            const std::int32_t number = values.at(target);
            if (number == 0) continue;
            const auto holds = [number](std::int32_t value) { return value == number; };
            Group group{target, WaveAlgorithm::GetArea(values, target, neighbours, holds), {}};
            if (group.area.size() < 2) continue;
            // Routes run through the group, so they are found while it is still whole.
            group.paths.reserve(group.area.size() - 1);
            for (std::size_t i = 1; i < group.area.size(); ++i) {
                std::vector<Coords> path =
                    WaveAlgorithm::GetPath(values, group.area[i], target, neighbours, holds);
                if (!path.empty()) path.erase(path.begin());
                group.paths.push_back(std::move(path));
            }
            for (std::size_t i = 1; i < group.area.size(); ++i) values.at(group.area[i]) = 0;
            groups.push_back(std::move(group));
        }
        return groups;
    }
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
