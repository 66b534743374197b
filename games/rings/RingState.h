#pragma once

#include <cstdint>
#include <vector>

namespace brickyard {

// One stored cell of the rings board: its three slots (big, middle, small), -1 empty.
struct RingState {
    std::vector<std::int32_t> State;

    bool operator==(const RingState&) const = default;

    template <class V>
    void Visit(V& v) {
        v("State", State);
    }
};

}  // namespace brickyard
