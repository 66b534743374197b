#pragma once

#include <cstdint>
#include <vector>

namespace brickyard {

// One undo point of a game: the score and the board as they were before a move.
struct GameSave {
    std::int32_t score = 0;
    std::vector<std::int32_t> field;
    std::vector<std::int32_t> nextBricks;

    bool operator==(const GameSave&) const = default;

    template <class V>
    void Visit(V& v) {
        v("score", score);
        v("field", field);
        v("nextBricks", nextBricks);
    }
};

}  // namespace brickyard
