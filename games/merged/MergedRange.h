#pragma once

#include "framework/GameState.h"

namespace brickyard {

// What a merged-game record can hold: cells up to the highest number that stays on the
// board (one above it blows up); waiting numbers no higher (the game deals 1 to 6, but
// any number a cell can hold plays), or 0 or less, which the game draws afresh.
class MergedRange {
public:
    static GameState::Range Of();
};

}  // namespace brickyard
