/*
 * Lists the neighbours that lie on the board, up to four on squares and six on hexagons.
 */
#include "games/number_lines/NumberLinesNeighbours.h"

namespace brickyard {

NumberLinesNeighbours::List NumberLinesNeighbours::operator()(Coords c) const {
    List result;
    for (const Coords n :
         {Coords{c.x, c.y + 1}, Coords{c.x, c.y - 1}, Coords{c.x - 1, c.y}, Coords{c.x + 1, c.y}}) {
        if (InBounds(n)) result.push_back(n);
    }
    if (!hexagonal_) return result;
    // Cell (2, 3) adds (1, 2) and (3, 2); cell (3, 3) adds (2, 4) and (4, 4).
    const std::int32_t dy = (c.x & 1) == 0 ? -1 : 1;
    for (const Coords n : {Coords{c.x - 1, c.y + dy}, Coords{c.x + 1, c.y + dy}}) {
        if (InBounds(n)) result.push_back(n);
    }
    return result;
}

}  // namespace brickyard
