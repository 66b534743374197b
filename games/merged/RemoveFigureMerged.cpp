/*
 * Destroys the waiting bricks still alive, forgets their references, then stops the area's motions
 * and snaps it home.
 */
#include "games/merged/RemoveFigureMerged.h"

#include "games/merged/NextBrickController.h"

namespace brickyard {

void RemoveFigureMerged::Execute(NextBrickController& nextBrick) {
    for (const auto& brick : nextBrick.bricks) {
        if (brick) brick->Destroy();
    }
    nextBrick.bricks.clear();
    nextBrick.ResetPosition();
}

}  // namespace brickyard
