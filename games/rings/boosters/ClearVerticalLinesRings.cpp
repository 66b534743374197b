/*
 * Walks y over the board's height at a fixed coordX, which must be a column of the board.
 */
#include "games/rings/boosters/ClearVerticalLinesRings.h"

#include "games/rings/RingsController.h"

namespace brickyard {

void ClearVerticalLinesRings::Execute(RingsBoard& rings, std::int32_t coordX) {
    for (std::int32_t y = 0; y < rings.Height(); ++y) rings.at(coordX, y)->Clear();
}

}  // namespace brickyard
