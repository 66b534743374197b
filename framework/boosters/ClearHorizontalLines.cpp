/*
 * Walks the columns and, in each, rows coordY to coordY + linesCount - 1, which the caller must
 * keep on the board.
 */
#include "framework/boosters/ClearHorizontalLines.h"

#include "framework/boosters/BoostersHelper.h"

namespace brickyard {

void ClearHorizontalLines::Execute(BrickField& field, std::int32_t coordY, std::int32_t linesCount) {
    for (std::int32_t x = 0; x < field.Width(); ++x) {
        for (std::int32_t y = coordY; y < coordY + linesCount; ++y) BoostersHelper::DestroyBrick(field, {x, y});
    }
}

}  // namespace brickyard
