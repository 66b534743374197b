/*
 * Leaves the clearing to the cell itself; coords must lie on the board.
 */
#include "games/rings/boosters/ClearRing.h"

#include "games/rings/RingsController.h"

namespace brickyard {

void ClearRing::Execute(RingsBoard& rings, Coords coords) {
    rings.at(coords)->Clear();
}

}  // namespace brickyard
