#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brickyard {

// The five shapes of the Make-10 game, each a grid indexed [row][column] with row 0 on
// top; 1 marks a brick. Turns are not separate entries: the slot turns the whole figure.
class FiguresMake10 {
public:
    using Shape = std::vector<std::vector<std::int32_t>>;
    static constexpr std::int32_t kCount = 5;

    static const std::array<Shape, kCount>& Figures();
};

}  // namespace brickyard
