#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Grid.h"
#include "platform/Coords.h"

namespace brickyard {

// The merged game's rule decisions over a board of numbers (0 for an empty cell), apart
// from any scene: which group merges, the routes its bricks slide along, whether a group
// still fits, and what the waiting group holds. The game's model plays them through a turn.
// Cells connect through their four edge neighbours on the board.
class MergedRules {
public:
    using Board = Grid<std::int32_t>;

    // The edge neighbours of a cell on the board (above, below, left, right), held
    // without an allocation, since the searches ask for them at every cell they visit.
    class Around {
    public:
        Around(const Board& board, Coords cell);
        const Coords* begin() const { return cells_.data(); }
        const Coords* end() const { return cells_.data() + count_; }

    private:
        std::array<Coords, 4> cells_{};
        std::size_t count_ = 0;
    };

    // Numbers a dealt brick may carry: 1 up to and including this.
    static constexpr std::int32_t kHighestDealt = 6;
    // Above this a merged brick blows up.
    static constexpr std::int32_t kMaxNumber = 7;

    // The connected cells holding the number at `cell`, start first in breadth-first
    // order; empty when the cell is empty or the group is smaller than bricksToMerge.
    static std::vector<Coords> MergeArea(const Board& board, Coords cell,
                                         std::int32_t bricksToMerge);
    // For every cell of a merge area but the first (the merge cell): the cells its brick
    // steps through to reach the merge cell, the merge cell last, all within the group.
    static std::vector<std::vector<Coords>> MergePaths(const Board& board,
                                                       const std::vector<Coords>& area);
    // What a merge turns the number into, and whether that brick blows up.
    static std::int32_t Raised(std::int32_t number) { return number + 1; }
    static bool BlowsUp(std::int32_t number) { return number > kMaxNumber; }
    // Whether the merge that made `number` draws for a coin when its pop ends: a brick
    // that blows up is gone before then and draws none, so the draws of the game stay
    // one per merge that keeps its brick.
    static bool DrawsCoin(std::int32_t number) { return !BlowsUp(number); }

    // Whether a group of `count` bricks (one, or a pair in some orientation) fits with a
    // brick on the cell.
    static bool IsCanPlaceBricks(const Board& board, Coords cell, std::int32_t count);
    // Whether it fits anywhere.
    static bool IsCanPlaceBricks(const Board& board, std::int32_t count);
    // How many bricks a group asked to hold `count` is dealt: a pair that fits nowhere
    // is cut to its first brick.
    static std::int32_t DealtCount(const Board& board, std::int32_t count);
    // `count` numbers from 1 to kHighestDealt, no two alike.
    static std::vector<std::int32_t> DrawNumbers(std::int32_t count);

    // The waiting group a stored record asks for, made playable: at most maxCount
    // numbers, each a dealt number (1 or more); a number below 1 is drawn afresh, unlike
    // the others. What had to change is described in `problems`, empty when nothing did.
    static std::vector<std::int32_t> RestoredNumbers(const std::vector<std::int32_t>& stored,
                                                     std::int32_t maxCount, std::string& problems);
};

}  // namespace brickyard
