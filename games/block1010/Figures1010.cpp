#include "games/block1010/Figures1010.h"

namespace brickyard {

const std::array<Figures1010::Shape, Figures1010::kCount>& Figures1010::Figures() {
    static const std::array<Shape, kCount> figures = {{
        {{1}},                   // single brick
        {{1, 1}},                // bar of two
        {{1, 1, 1}},             // bar of three
        {{1, 1, 1, 1}},          // bar of four
        {{1, 0}, {1, 1}},        // corner of three
        {{1, 1}, {1, 1}},        // square
        {{1, 0, 0}, {1, 1, 1}},  // J
        {{0, 0, 1}, {1, 1, 1}},  // L
        {{0, 1, 1}, {1, 1, 0}},  // S
        {{1, 1, 0}, {0, 1, 1}},  // Z
        {{0, 1, 0}, {1, 1, 1}},  // T
    }};
    return figures;
}

}  // namespace brickyard
