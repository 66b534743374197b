#pragma once

#include <vector>

#include "games/number_lines/GameController.h"

namespace brickyard {

// The number-lines game on hexagonal cells. The board is drawn as columns, every odd
// column shifted up by half a cell, so a cell touches six others: the two above and
// below it and two in each neighbouring column. Routes, merge groups and the explosion
// follow that neighbourhood; every rule is the square game's.
class GameControllerHexagonal : public GameController {
public:
    GameControllerHexagonal();

    // The square board's four, then the two cells of the neighbouring columns that lie
    // half a cell below (even column) or above (odd column).
    std::vector<Coords> GetAdjacentCoords(Coords coords) const override;
    bool IsHexagonal() const override { return true; }
    // The board's height holds the rows and half a row for the shifted columns.
    Vec2 GetBrickPosition(Vec2 coords) const override;
};

}  // namespace brickyard
