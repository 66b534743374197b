/*
 * Visits the whole board and destroys the bricks whose number passes the caller's test; empty
 * cells never reach the test.
 */
#include "framework/boosters/NumberScan.h"

#include "framework/NumberedBrick.h"
#include "framework/boosters/BoostersHelper.h"

namespace brickyard {

void NumberScan::DestroyWhere(BrickField& field, const std::function<bool(std::int32_t)>& matches) {
    for (std::int32_t x = 0; x < field.Width(); ++x) {
        for (std::int32_t y = 0; y < field.Height(); ++y) {
            // Not used again after DestroyBrick has emptied the cell.
            const NumberedBrick* brick = field.at(x, y).Get();
            if (brick && matches(brick->Number())) BoostersHelper::DestroyBrick(field, {x, y});
        }
    }
}

}  // namespace brickyard
