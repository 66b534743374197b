/*
 * Clears one fixed cell, so the board must be at least 2 x 2.
 */
#include "games/rings/boosters/ExplosionRings.h"

#include "games/rings/RingsController.h"

namespace brickyard {

void ExplosionRings::Execute(RingsBoard& rings) {
    rings.at(1, 1)->Clear();
}

}  // namespace brickyard
