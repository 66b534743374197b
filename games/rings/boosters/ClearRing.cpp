/*
 * Overwrites one cell and reports its coordinates, even when it was already empty.
 */
#include "games/rings/boosters/ClearRing.h"

namespace brickyard {

std::vector<Coords> ClearRing::Execute(RingValues& rings, Coords coords) {
    rings.at(coords) = RingsRules::kEmptyCell;
    return {coords};
}

}  // namespace brickyard
