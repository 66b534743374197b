/*
 * Empties columns coordX to coordX + linesCount - 1, which must lie on the board; a linesCount of
 * 0 clears nothing.
 */
#include "framework/boosters/ClearVerticalLines.h"

#include "framework/boosters/BoostersHelper.h"

namespace brickyard {

void ClearVerticalLines::Execute(BrickField& field, std::int32_t coordX, std::int32_t linesCount) {
    for (std::int32_t x = coordX; x < coordX + linesCount; ++x) {
        for (std::int32_t y = 0; y < field.Height(); ++y) BoostersHelper::DestroyBrick(field, {x, y});
    }
}

}  // namespace brickyard
