#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vec2.h"

namespace brickyard {

// The authored values of the 1010 game (assets/Games/Block1010.json): where the board
// and the figure slots sit in the game's rectangle and how they behave. Positions are
// centres, measured from the centre of the game's rectangle.
struct Block1010Layout {
    std::int32_t columns = 10;
    std::int32_t rows = 10;
    // One board cell; a figure at full scale lays its bricks out at this pitch too.
    float cellSize = 64.0f;
    Vec2 fieldPosition{0.0f, 100.0f};
    // A slot is four cells by four at full scale and rests at homeScale.
    std::vector<Vec2> slots = {{-220.0f, -370.0f}, {0.0f, -370.0f}, {220.0f, -370.0f}};
    float homeScale = 0.5f;
    // How far above the finger a carried figure floats, so the finger does not hide it.
    float verticalOffset = 160.0f;
    float coinProbability = 0.1f;
    float minPitch = 0.9f;
    float maxPitch = 1.1f;

    float SlotSize() const { return cellSize * 4.0f; }
    // Why the values make no playable game (the built-in layout is used instead); empty
    // when they do.
    std::string Unplayable() const {
        const bool unusable = columns < 3 || rows < 3 || cellSize <= 0.0f || slots.empty();
        return unusable ? std::string("board or slots unusable") : std::string();
    }

    template <class V>
    void Visit(V& v) {
        v("columns", columns);
        v("rows", rows);
        v("cellSize", cellSize);
        v("fieldPosition", fieldPosition);
        v("slots", slots);
        v("homeScale", homeScale);
        v("verticalOffset", verticalOffset);
        v("coinProbability", coinProbability);
        v("minPitch", minPitch);
        v("maxPitch", maxPitch);
    }
};

}  // namespace brickyard
