/*
 * Walks x across the board's width at a fixed coordY, which must be a row of the board.
 */
#include "games/rings/boosters/ClearHorizontalLinesRings.h"

#include "games/rings/RingsController.h"

namespace brickyard {

void ClearHorizontalLinesRings::Execute(RingsBoard& rings, std::int32_t coordY) {
    for (std::int32_t x = 0; x < rings.Width(); ++x) rings.at(x, coordY)->Clear();
}

}  // namespace brickyard
