#include "games/make10/FiguresMake10.h"

namespace brickyard {

const std::array<FiguresMake10::Shape, FiguresMake10::kCount>& FiguresMake10::Figures() {
    static const std::array<Shape, kCount> figures = {{
        {{1}},             // single brick
        {{1, 1}},          // bar of two
        {{1, 1, 1}},       // bar of three
        {{1, 0}, {1, 1}},  // corner of three
        {{1, 1}, {1, 1}},  // square
    }};
    return figures;
}

}  // namespace brickyard
