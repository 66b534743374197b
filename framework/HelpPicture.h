#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Vec2.h"

namespace brickyard {

class GameObject;

// Lays out a help page's picture from a game's own brick templates, so the picture shows
// the pieces as the game draws them, in the shown theme's colours.
class HelpPicture {
public:
    // Rows top first; 0 is an empty cell (drawn by the empty template when there is one).
    using Rows = std::vector<std::vector<std::int32_t>>;
    using ColorIndex = std::function<std::int32_t(std::int32_t number)>;

    struct Grid {
        std::string brickTemplate;
        std::string emptyTemplate;  // none: empty cells are left out
        ColorIndex colorIndex;
        float cell = 56.0f;            // the on-screen pitch of a column
        bool shiftOddColumns = false;  // hexagons: odd columns half a row lower
        bool showNumbers = true;
    };

    // A group named `name` under `parent`, centred at `centre`, with one brick per cell;
    // the group is scaled so that a column is `grid.cell` wide whatever the template's size.
    static GameObject& Bricks(GameObject& parent, const std::string& name, const Grid& grid,
                              const Rows& rows, Vec2 centre);
    // A picture from the sprite catalogue (an arrow, a ring) tinted in the theme's text
    // colour.
    static GameObject& Mark(GameObject& parent, const std::string& name, const std::string& sprite,
                            Vec2 centre, Vec2 size, float rotation = 0.0f);
};

}  // namespace brickyard
