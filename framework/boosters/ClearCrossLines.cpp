/*
 * Empties one row and one column through DestroyBrick; their shared cell is already empty when the
 * column pass reaches it.
 */
#include "framework/boosters/ClearCrossLines.h"

#include "framework/boosters/BoostersHelper.h"

namespace brickyard {

void ClearCrossLines::Execute(BrickField& field) {
    // Heights 4 and 5 both give row 2.
    const std::int32_t middleRow = field.Height() / 2;
    const std::int32_t middleColumn = field.Width() / 2;
    for (std::int32_t x = 0; x < field.Width(); ++x) BoostersHelper::DestroyBrick(field, {x, middleRow});
    for (std::int32_t y = 0; y < field.Height(); ++y) BoostersHelper::DestroyBrick(field, {middleColumn, y});
}

}  // namespace brickyard
