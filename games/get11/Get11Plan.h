#pragma once

#include <cstdint>
#include <vector>

#include "games/get11/Get11Rules.h"
#include "platform/Coords.h"

namespace brickyard {

// One step of the Get-11 game decided whole on the model, in the order the screen shows
// it: a merge (the group sliding into the tapped cell, the merged number, a coin), or the
// cells a booster or the last chance clears; then the falls and the new bricks, and the
// position after it all. The scene plays it; nothing in it is decided on screen.
struct Get11Plan {
    using Board = Get11Rules::Board;

    // A brick of the merging group on its way: its cell, then the cells it slides through,
    // the tapped cell last.
    struct Slide {
        Coords from;
        std::vector<Coords> cells;
    };
    // A new brick dropping into a cell.
    struct Drop {
        Coords cell;
        std::int32_t number = 0;
        friend bool operator==(const Drop&, const Drop&) = default;
    };

    // The position before the step (the board the screen shows when it starts).
    Board before;

    // The merge: the tapped cell, the slides in group order, the tapped brick's new
    // number (also what the merge scores), and whether it won a coin. No merge: merged 0.
    Coords tapped{-1, -1};
    std::vector<Slide> slides;
    std::int32_t merged = 0;
    bool coin = false;

    // The cells a booster or the last chance empties, each holding a brick; a blast
    // (an explosion) is seen going from its centre.
    std::vector<Coords> cleared;
    bool blast = false;
    Coords blastCentre{-1, -1};

    // The columns compacting, then the new bricks in the order they are drawn.
    std::vector<Get11Rules::Fall> falls;
    std::vector<Drop> drops;

    // The position after the step, and whether it has no pair left (the game is lost).
    Board board;
    bool gameOver = false;
};

}  // namespace brickyard
