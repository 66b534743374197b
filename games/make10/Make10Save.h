#pragma once

#include <cstdint>
#include <vector>

#include "games/make10/FigureState.h"

namespace brickyard {

// The Make-10 game's part of one undo point: the waiting figures as they were.
struct Make10Save {
    std::vector<float> figureRotations;
    std::vector<std::int32_t> figures;
    std::vector<FigureState> figureStates;

    bool operator==(const Make10Save&) const = default;

    template <class V>
    void Visit(V& v) {
        v("figureRotations", figureRotations);
        v("figures", figures);
        v("figureStates", figureStates);
    }
};

}  // namespace brickyard
