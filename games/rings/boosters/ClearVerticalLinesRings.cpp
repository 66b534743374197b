/*
 * Empties a column through ClearRing, joining the one-cell lists in order of y.
 */
#include "games/rings/boosters/ClearVerticalLinesRings.h"

#include "games/rings/boosters/ClearRing.h"

namespace brickyard {

std::vector<Coords> ClearVerticalLinesRings::Execute(RingValues& rings, std::int32_t coordX) {
    std::vector<Coords> cells;
    // With coordX 1 and height 3 the list is {1, 0}, {1, 1}, {1, 2}.
    for (std::int32_t y = 0; y < rings.Height(); ++y) {
        const std::vector<Coords> cell = ClearRing::Execute(rings, {coordX, y});
        cells.insert(cells.end(), cell.begin(), cell.end());
    }
    return cells;
}

}  // namespace brickyard
