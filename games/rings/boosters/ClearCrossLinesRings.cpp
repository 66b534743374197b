/*
 * Combines the row and column boosters at index 1, so the board needs at least two columns and two
 * rows.
 */
#include "games/rings/boosters/ClearCrossLinesRings.h"

#include "games/rings/RingsController.h"
#include "games/rings/boosters/ClearHorizontalLinesRings.h"
#include "games/rings/boosters/ClearVerticalLinesRings.h"

namespace brickyard {

void ClearCrossLinesRings::Execute(RingsBoard& rings) {
    constexpr std::int32_t kMiddle = 1;
    ClearHorizontalLinesRings::Execute(rings, kMiddle);
    ClearVerticalLinesRings::Execute(rings, kMiddle);
}

}  // namespace brickyard
