#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "framework/Grid.h"
#include "framework/WaveAlgorithm.h"
#include "platform/Coords.h"

namespace brickyard {

// The rule decisions of the Get-11 game over a board of numbers (0 for an empty cell):
// which bricks merge and along which cells they slide, what a merge makes and scores,
// how columns fall, which cells a refill fills, how big new numbers may be, and whether
// any move is left. The controller plays their results on screen.
class Get11Rules {
public:
    using Board = Grid<std::int32_t>;
    using Neighbours = std::function<std::vector<Coords>(Coords)>;

    // One brick of a column falling into the gap below it.
    struct Fall {
        Coords from;
        Coords to;
        friend bool operator==(const Fall&, const Fall&) = default;
    };

    // The connected group of bricks of the tapped brick's number, the tapped cell first
    // and then in breadth-first order; just the tapped cell when it has no partner (or
    // holds no brick). `neighbours` gives a cell's edge neighbours in the board's order
    // (any callable: a model passes its own, with no call through a std::function).
    template <class CellNeighbours>
    static std::vector<Coords> Group(const Board& board, Coords tapped,
                                     const CellNeighbours& neighbours) {
        return WaveAlgorithm::GetArea(board, tapped, neighbours, HoldsNumber{board.at(tapped)});
    }
    // For every cell of the group but the first, the cells its brick slides through to
    // reach the first, without the cell it starts in. Routes run through the group only.
    template <class CellNeighbours>
    static std::vector<std::vector<Coords>> MergePaths(const Board& board,
                                                       const std::vector<Coords>& group,
                                                       const CellNeighbours& neighbours) {
        std::vector<std::vector<Coords>> paths;
        if (group.empty()) return paths;
        const Coords target = group.front();
        const HoldsNumber same{board.at(target)};
        paths.reserve(group.size() - 1);
        for (std::size_t i = 1; i < group.size(); ++i) {
            std::vector<Coords> route =
                WaveAlgorithm::GetPath(board, group[i], target, neighbours, same);
            if (!route.empty()) route.erase(route.begin());
            paths.push_back(std::move(route));
        }
        return paths;
    }
    // What a merge turns the tapped number into; numbers have no cap but stay in range.
    static std::int32_t MergedNumber(std::int32_t number);
    // The score after a merge that made `merged`, kept in range.
    static std::int32_t ScoreAfter(std::int32_t score, std::int32_t merged);

    // The highest number on the board, 0 when it is empty.
    static std::int32_t Highest(const Board& board);
    // The largest number a new brick may have when the board's highest number is
    // `highest`: 3 below 5, 4 at 5, 5 above.
    static std::int32_t NewNumberMax(std::int32_t highest);

    // How each column compacts downwards, in the order the bricks move: columns left to
    // right, each bottom up.
    static std::vector<Fall> Falls(const Board& board);
    // The board after the falls.
    static Board Fallen(const Board& board);
    // The empty cells in the order a refill fills them: rows bottom up, each left to right.
    static std::vector<Coords> EmptyCells(const Board& board);

    // Whether some brick has a neighbour of its number, so a tap can still merge.
    static bool HasMerge(const Board& board, const Neighbours& neighbours);

private:
    // A cell that holds a brick of the number.
    struct HoldsNumber {
        std::int32_t number;
        bool operator()(std::int32_t cell) const { return cell >= 1 && cell == number; }
    };
};

}  // namespace brickyard
