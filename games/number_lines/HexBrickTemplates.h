#pragma once

#include "platform/Template.h"
#include "platform/Vec2.h"

namespace brickyard {

// The tiles of the hexagonal board. A cell of the board is a rectangle of one column's
// pitch by one row's; the hexagon drawn for it lies on a flat side and reaches a quarter
// of its width into each neighbouring column, where the shifted neighbours leave room,
// so the tiles interlock. Taps are taken by the cell's own rectangle, which neighbours
// never share.
class HexBrickTemplates {
public:
    struct Style {
        Vec2 cell{80.0f, 92.4f};  // column pitch by row pitch
        float inset = 3.0f;       // gap between a tile and its neighbours' tiles, each side
        float fontSize = 32.0f;
        float moveDuration = 0.1f;  // one LocalMove
    };

    // The hexagon's size on screen for a cell: a column pitch is three quarters of its
    // width.
    static Vec2 TileSize(Vec2 cell);

    // A numbered hexagon: body, number label and picture label, an animator with the
    // brick clips, pivot at the centre.
    static Template::Builder NumberedBrick(Style style);
    // The empty-cell marker: a hexagon in the theme's empty-cell colour.
    static Template::Builder EmptyBrick(Style style);
};

}  // namespace brickyard
