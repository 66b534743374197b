#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/Grid.h"
#include "games/number_lines/NumberLinesNeighbours.h"
#include "platform/Coords.h"

namespace brickyard {

// One turn of the number-lines game, decided whole from the numbers on the board (0 for
// an empty cell) before anything moves on screen: the walk, the merges and their chain,
// the dropped previews, the new previews and the coins, with the random draws in the
// order the turn makes them. The game stores the turn's end at once and then plays it, so
// a turn cut short (the game torn down, the process killed) resumes at its end.
class NumberLinesTurn {
public:
    using Board = Grid<std::int32_t>;

    struct Rules {
        // Minimum group that merges, and the factor of its number.
        std::int32_t bricksToMerge = 4;
        std::int32_t nextBricksCount = 3;
        float coinProbability = 0.0f;
        // The cells next to a cell (square or hexagonal).
        NumberLinesNeighbours neighbours;
    };

    // A brick of a merging group on its way to the target: its cell, then the cells it
    // walks, next first, the target last.
    struct Path {
        Coords from;
        std::vector<Coords> cells;
    };

    // One group merging into its target.
    struct Merge {
        Coords target;
        std::vector<Path> paths;
        // The target's number afterwards, which is also what the merge scores.
        std::int32_t number = 0;
        bool coin = false;
    };

    // One previewed number landing, and the chain of merges it sets off.
    struct Drop {
        Coords cell;
        std::int32_t number = 0;
        std::vector<Merge> merges;
    };

    struct Plan {
        // The walk, start cell first; empty when the turn only drops the previews.
        std::vector<Coords> route;
        // The chain set off by the walk.
        std::vector<Merge> merges;
        // Whether the previews drop (a walk that merged nothing, or an empty board).
        bool dropsPreviews = false;
        std::vector<Drop> drops;
        // The previews after the turn.
        std::vector<std::int32_t> nextBricks;
        // The board after the turn.
        Board board;

        // Every merge in the order it happens.
        std::vector<const Merge*> AllMerges() const;
        std::int32_t Coins() const;
    };

    // The turn of moving the brick at `from` to the empty cell `to`; none when no route
    // through empty cells leads there.
    static std::optional<Plan> Move(const Board& board, const std::vector<std::int32_t>& previews,
                                    Coords from, Coords to, const Rules& rules);
    // The turn that drops the previews with no move before it (onto an emptied board).
    static Plan DropPreviews(const Board& board, const std::vector<std::int32_t>& previews,
                             const Rules& rules);

    // 1, 2, 4 or 8, equally likely.
    static std::int32_t RandomNumber();

private:
    // Merges the group at `target` over and over while it is large enough.
    static std::vector<Merge> Chain(Board& board, Coords target, const Rules& rules);
    static void Drops(Plan& plan, Board& board, const std::vector<std::int32_t>& previews,
                      const Rules& rules);
};

}  // namespace brickyard
