/*
 * Gives the limits for a stored merged-game record: cells run from 0 to kMaxNumber, while waiting
 * numbers have only an upper limit.
 */
#include "games/merged/MergedRange.h"

#include <string>

#include "games/merged/MergedRules.h"

namespace brickyard {

GameState::Range MergedRange::Of() {
    GameState::Range range;
    range.cells = RangeCheck::Values::Between(0, MergedRules::kMaxNumber);
    range.previews = {[](double v) { return v <= MergedRules::kMaxNumber; },
                      "at most " + std::to_string(MergedRules::kMaxNumber)};
    return range;
}

}  // namespace brickyard
