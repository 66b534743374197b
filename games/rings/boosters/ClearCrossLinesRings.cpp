/*
 * Joins the row clear and the column clear into one list, row cells first.
 */
#include "games/rings/boosters/ClearCrossLinesRings.h"

#include "games/rings/boosters/ClearHorizontalLinesRings.h"
#include "games/rings/boosters/ClearVerticalLinesRings.h"

namespace brickyard {

std::vector<Coords> ClearCrossLinesRings::Execute(RingValues& rings) {
    constexpr std::int32_t kMiddle = 1;
    std::vector<Coords> cells = ClearHorizontalLinesRings::Execute(rings, kMiddle);
    const std::vector<Coords> column = ClearVerticalLinesRings::Execute(rings, kMiddle);
    // On a 3 x 3 board the list has six entries, {1, 1} being second and fifth.
    cells.insert(cells.end(), column.begin(), column.end());
    return cells;
}

}  // namespace brickyard
