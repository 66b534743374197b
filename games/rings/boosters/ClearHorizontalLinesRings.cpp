/*
 * Empties a row through ClearRing, cell by cell, and joins the lists it returns.
 */
#include "games/rings/boosters/ClearHorizontalLinesRings.h"

#include "games/rings/boosters/ClearRing.h"

namespace brickyard {

std::vector<Coords> ClearHorizontalLinesRings::Execute(RingValues& rings, std::int32_t coordY) {
    std::vector<Coords> cells;
    // coordY must be a row of the board; it is passed on as given.
    for (std::int32_t x = 0; x < rings.Width(); ++x) {
        const std::vector<Coords> cell = ClearRing::Execute(rings, {x, coordY});
        cells.insert(cells.end(), cell.begin(), cell.end());
    }
    return cells;
}

}  // namespace brickyard
