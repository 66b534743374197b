/*
 * Starts the destroy animation while the cell still refers to the brick, and only then empties the
 * cell.
 */
#include "framework/boosters/BoostersHelper.h"

#include "framework/NumberedBrick.h"

namespace brickyard {

void BoostersHelper::DestroyBrick(BrickField& field, Coords coords) {
    Ref<NumberedBrick>& cell = field.at(coords);
    if (NumberedBrick* brick = cell.Get()) {
        brick->DoDestroyAnimation();
        cell = nullptr;
    }
}

}  // namespace brickyard
