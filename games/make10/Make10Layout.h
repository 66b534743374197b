#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vec2.h"

namespace brickyard {

// The authored values of the Make-10 game (assets/Games/Make10.json): where the board,
// its line counters and the figure slots sit in the game's rectangle, and the numbers
// the game deals. Positions are centres, measured from the centre of the game's
// rectangle.
struct Make10Layout {
    std::int32_t columns = 6;
    std::int32_t rows = 6;
    // One board cell; a figure at full scale lays its bricks out at this pitch too.
    float cellSize = 88.0f;
    // Set left and down a little, leaving room for the counters right of and above it.
    Vec2 fieldPosition{-30.0f, 120.0f};
    // A slot is two cells by two at full scale and rests at homeScale.
    std::vector<Vec2> slots = {{-230.0f, -330.0f}, {0.0f, -330.0f}, {230.0f, -330.0f}};
    float homeScale = 0.6f;
    // How far above the finger a carried figure floats, so the finger does not hide it.
    float verticalOffset = 190.0f;
    std::int32_t minValue = 1;
    std::int32_t maxValue = 6;
    std::int32_t maxNumber = 10;
    float counterFontSize = 30.0f;
    float minPitch = 0.9f;
    float maxPitch = 1.1f;

    float SlotSize() const { return cellSize * 2.0f; }

    // Why the board or the slots cannot be played; empty when they can.
    std::string Unplayable() const;
    // Numbers that would leave a figure brick nothing to draw are put back to the built-in
    // ones, logged as coming from `source`.
    void KeepBoundsPlayable(const std::string& source);

    template <class V>
    void Visit(V& v) {
        v("columns", columns);
        v("rows", rows);
        v("cellSize", cellSize);
        v("fieldPosition", fieldPosition);
        v("slots", slots);
        v("homeScale", homeScale);
        v("verticalOffset", verticalOffset);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("maxNumber", maxNumber);
        v("counterFontSize", counterFontSize);
        v("minPitch", minPitch);
        v("maxPitch", maxPitch);
    }
};

}  // namespace brickyard
