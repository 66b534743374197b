#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/Grid.h"
#include "platform/Coords.h"

namespace brickyard {

// What one turn of the 2048-bricks game, one booster or one last chance does, decided
// whole on the model before the screen shows any of it: the landing, the cells cleared,
// every merge pass with the falls after it, the points and coins, and how the turn ends.
// The screen plays it step by step; the position after it is already stored.
struct Bricks2048Plan {
    using Board = Grid<std::int32_t>;

    // The falling brick coming to rest: from its cell straight down to `to`.
    struct Landing {
        Coords from;
        Coords to;
        std::int32_t number = 0;
    };

    // One brick of a merging group on its way: its cell, then the cells it steps
    // through, the group's target last.
    struct Path {
        Coords from;
        std::vector<Coords> cells;
    };

    // A group of equal bricks sliding into its target, which becomes `number`.
    struct Group {
        Coords target;
        std::vector<Path> paths;
        std::int32_t number = 0;
        bool coin = false;
    };

    // A brick left hanging, falling to the lowest empty cell below it.
    struct Fall {
        Coords from;
        Coords to;
    };

    // One merge pass: its groups move together, then what hangs falls.
    struct Pass {
        std::vector<Group> groups;
        std::vector<Fall> falls;
    };

    enum class Clear : std::uint8_t {
        None,
        AtOnce,  // the cleared bricks go together
        Blast,   // the first goes at once, the area around it a moment later
    };

    std::optional<Landing> landing;
    Clear clear = Clear::None;
    // The cells a booster or a last chance empties, in the order they go.
    std::vector<Coords> cleared;
    // Where a blast goes off (a last chance's may be an empty cell).
    Coords blastAt;
    // What falls after the clear, before the first pass.
    std::vector<Fall> falls;
    std::vector<Pass> passes;
    // The Undo booster stepped back: the screen shows the restored position afresh.
    bool restored = false;

    // How the turn ends: a new falling brick (and a new next number), or the game lost.
    bool newBrick = false;
    bool gameOver = false;
    Coords fallingCell;
    std::int32_t fallingNumber = 0;
    std::int32_t nextNumber = 0;

    std::int32_t points = 0;
    std::int32_t coins = 0;
    // The board after it all.
    Board board;
};

}  // namespace brickyard
