/*
 * Works out which cells a booster or last chance removes, without touching the board; only Clear
 * writes to it. ForBooster and ForLastChance turn their type into either a test for Scan or a
 * centre for Blast, and both routes drop cells whose value is 0. A caller asks for the list first
 * and hands it to Clear afterwards, because the answers depend on the values still being on the
 * board.
 */
#include "framework/BoardClears.h"

#include <algorithm>

namespace brickyard {
namespace {

using Board = BoardClears::Board;

// The bounds test has to stay first: it keeps at() from being asked for a cell outside the board.
bool Holds(const Board& board, Coords cell) { return board.InBounds(cell) && board.at(cell) != 0; }

// The cells holding a brick, each once, in the order given.
std::vector<Coords> Bricks(const Board& board, const std::vector<Coords>& cells) {
    std::vector<Coords> kept;
    for (const Coords cell : cells) {
        // Repeats do arise: a neighbour function that already gives a diagonal cell makes Area
        // list that cell twice. The first place in the order is the one kept.
        if (Holds(board, cell) && std::find(kept.begin(), kept.end(), cell) == kept.end())
            kept.push_back(cell);
    }
    return kept;
}

// The bricks passing the test, in board scan order (columns left to right, each bottom up).
template <class Test>
std::vector<Coords> Scan(const Board& board, Test matches) {
    std::vector<Coords> cells;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (board.at(x, y) != 0 && matches(Coords{x, y})) cells.push_back({x, y});
        }
    }
    return cells;
}

std::vector<Coords> Rows(const Board& board, std::int32_t first, std::int32_t count) {
    return Scan(board, [&](Coords c) { return c.y >= first && c.y < first + count; });
}

std::vector<Coords> Columns(const Board& board, std::int32_t first, std::int32_t count) {
    return Scan(board, [&](Coords c) { return c.x >= first && c.x < first + count; });
}

std::vector<Coords> Blast(const Board& board, Coords centre, const BoardClears::Neighbours& n) {
    // The centre is added here because Area gives only the cells around it; being first, it also
    // leads the removal order. An empty centre is dropped by Bricks, while the bricks around it
    // still go.
    std::vector<Coords> cells{centre};
    const std::vector<Coords> area = BoardClears::Area(board, centre, n);
    cells.insert(cells.end(), area.begin(), area.end());
    return Bricks(board, cells);
}

}  // namespace

std::vector<Coords> BoardClears::SquareNeighbours(const Board& board, Coords c) {
    std::vector<Coords> result;
    for (const Coords n : {Coords{c.x, c.y + 1}, Coords{c.x, c.y - 1}, Coords{c.x - 1, c.y},
                           Coords{c.x + 1, c.y}}) {
        if (board.InBounds(n)) result.push_back(n);
    }
    return result;
}

std::vector<Coords> BoardClears::Area(const Board& board, Coords c, const Neighbours& neighbours) {
    // The neighbours are taken as the function gives them; only the diagonals below are checked
    // against the board. Blast relies on Bricks to drop anything outside.
    std::vector<Coords> result = neighbours(c);
    for (const Coords n : {Coords{c.x - 1, c.y + 1}, Coords{c.x + 1, c.y + 1},
                           Coords{c.x - 1, c.y - 1}, Coords{c.x + 1, c.y - 1}}) {
        if (board.InBounds(n)) result.push_back(n);
    }
    return result;
}

std::vector<Coords> BoardClears::ForBooster(BoosterType type, const Board& board, Coords target,
                                            const Neighbours& neighbours) {
    // Needed before the switch, since ClearNumber reads the board at the target and the line
    // boosters would otherwise act on a row or column picked from outside.
    if (!board.InBounds(target)) return {};
    switch (type) {
        case BoosterType::ClearBrick:
            return Bricks(board, {target});
        case BoosterType::ClearNumber: {
            const std::int32_t number = board.at(target);
            // Scan skips empty cells, so a search for 0 would find nothing anyway; this only saves
            // the walk.
            if (number == 0) return {};
            return Scan(board, [&](Coords c) { return board.at(c) == number; });
        }
        case BoosterType::Explosion:
            return Blast(board, target, neighbours);
        case BoosterType::ClearHorizontalLine:
            return Rows(board, target.y, 1);
        case BoosterType::ClearVerticalLine:
            return Columns(board, target.x, 1);
        case BoosterType::Undo:
        case BoosterType::RemoveFigure:
            break;
    }
    return {};
}

std::int32_t BoardClears::LinesCount(const LastChance& lastChance, std::int32_t size) {
    // The size must not be negative, as std::clamp needs its lower bound to be no greater than its
    // upper. A negative LinesCount becomes 0, which selects an empty band.
    return std::clamp(lastChance.LinesCount, 0, size);
}

std::vector<Coords> BoardClears::ForLastChance(const LastChance& lastChance, const Board& board,
                                               const Neighbours& neighbours) {
    const std::int32_t width = board.Width();
    const std::int32_t height = board.Height();
    switch (lastChance.LastChanceType) {
        case LastChanceType::Numbers:
            // An empty cell's 0 would also pass a MaxNumber of 0 or more; Scan's own check keeps
            // it out.
            return Scan(board, [&](Coords c) { return board.at(c) <= lastChance.MaxNumber; });
        case LastChanceType::CrossLines:
            // One test covers both lines, so the cell where they cross is listed once. On an even
            // side the higher middle index is used: a height of 8 gives row 4.
            return Scan(board, [&](Coords c) { return c.y == height / 2 || c.x == width / 2; });
        case LastChanceType::LinesHorizontal: {
            const std::int32_t count = LinesCount(lastChance, height);
            // Centres the band, with an odd leftover row staying above it: height 8 and count 3
            // start at (8 - 3) / 2 = 2 and take rows 2 to 4, leaving two rows below and three
            // above.
            return Rows(board, (height - count) / 2, count);
        }
        case LastChanceType::LinesVertical: {
            const std::int32_t count = LinesCount(lastChance, width);
            return Columns(board, (width - count) / 2, count);
        }
        case LastChanceType::Explosion:
            return Blast(board, {width / 2, height / 2}, neighbours);
    }
    return {};
}

void BoardClears::Clear(Board& board, const std::vector<Coords>& cells) {
    // The cells must lie on this board, as nothing is checked here; the lists from ForBooster and
    // ForLastChance meet that for an unchanged board size.
    for (const Coords cell : cells) board.at(cell) = 0;
}

}  // namespace brickyard
