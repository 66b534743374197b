#pragma once

#include <cstdint>
#include <vector>

namespace brickyard {

// The 1010 game's part of one undo point: the waiting figures as they were.
struct Save1010 {
    std::vector<std::int32_t> figures;
    std::vector<float> figureRotations;
    std::vector<std::int32_t> figureIndexes;

    bool operator==(const Save1010&) const = default;

    template <class V>
    void Visit(V& v) {
        v("figures", figures);
        v("figureRotations", figureRotations);
        v("figureIndexes", figureIndexes);
    }
};

}  // namespace brickyard
