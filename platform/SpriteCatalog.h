#pragma once

#include <array>
#include <string_view>

namespace brickyard {

// Every picture the game can show. There are no art files: a front end draws each of
// these procedurally, in white, and the draw command's colour tints it.
class SpriteCatalog {
public:
    static constexpr std::array<std::string_view, 44> kNames = {
        // booster kinds
        "Booster/Undo", "Booster/ClearBrick", "Booster/ClearNumber", "Booster/Explosion",
        "Booster/RemoveFigure", "Booster/ClearHorizontalLine", "Booster/ClearVerticalLine",
        // screen icons
        "Coin", "Ad", "SoundOn", "SoundOff", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
        "Check", "Crown", "Lock", "Pause", "Restart", "Close", "Palette", "Play", "Star",
        // shapes for bricks and effects
        "Circle", "Hexagon", "Spark",
        // rings of the rings game, outer to inner
        "Ring/Big", "Ring/Middle", "Ring/Small",
        // a small picture set for themes that show numbers as pictures
        "Picture/0", "Picture/1", "Picture/2", "Picture/3", "Picture/4", "Picture/5",
        "Picture/6", "Picture/7", "Picture/8", "Picture/9", "Picture/10", "Picture/11",
        "Picture/12",
        // the merged game's top number
        "XBrick",
    };

    static bool Contains(std::string_view name) {
        for (auto known : kNames) {
            if (known == name) return true;
        }
        return false;
    }
};

}  // namespace brickyard
