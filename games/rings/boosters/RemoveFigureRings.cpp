/*
 * Passes the request to the waiting set's holder; the board is not involved.
 */
#include "games/rings/boosters/RemoveFigureRings.h"

#include "games/rings/NextRingController.h"

namespace brickyard {

void RemoveFigureRings::Execute(NextRingController& nextRing) {
    nextRing.Clear();
}

}  // namespace brickyard
