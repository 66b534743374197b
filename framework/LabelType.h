#pragma once

#include <cstdint>

namespace brickyard {

// How a brick shows its number.
enum class LabelType : std::int32_t {
    Text = 0,    // the number as text
    Sprite = 1,  // the picture of the brick's colour index
};

}  // namespace brickyard
