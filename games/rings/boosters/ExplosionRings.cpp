/*
 * Hands ClearRing a fixed cell, so the list always has one entry.
 */
#include "games/rings/boosters/ExplosionRings.h"

#include "games/rings/boosters/ClearRing.h"

namespace brickyard {

std::vector<Coords> ExplosionRings::Execute(RingValues& rings) {
    return ClearRing::Execute(rings, {1, 1});
}

}  // namespace brickyard
