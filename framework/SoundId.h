#pragma once

#include <cstdint>

namespace brickyard {

// The sound effects a board asks its sound collection for.
enum class SoundId : std::int32_t {
    Click = 0,       // a brick is selected
    Landing = 1,     // a new brick lands
    Merging = 2,     // a group merges
    Destroying = 3,  // a booster is applied to a target
};

}  // namespace brickyard
