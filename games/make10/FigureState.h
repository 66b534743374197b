#pragma once

#include <cstdint>
#include <vector>

namespace brickyard {

// The numbers of one waiting figure's bricks, in the slot's brick order (bottom row
// first, left to right); empty for a used slot.
struct FigureState {
    std::vector<std::int32_t> State;

    bool operator==(const FigureState&) const = default;

    template <class V>
    void Visit(V& v) {
        v("State", State);
    }
};

}  // namespace brickyard
