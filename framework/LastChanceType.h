#pragma once

#include <cstdint>

namespace brickyard {

// Which board action a last chance performs.
enum class LastChanceType : std::int32_t {
    Numbers = 0,
    CrossLines = 1,
    LinesHorizontal = 2,
    LinesVertical = 3,
    Explosion = 4,
};

constexpr bool IsKnownLastChanceType(LastChanceType type) {
    return type >= LastChanceType::Numbers && type <= LastChanceType::Explosion;
}

}  // namespace brickyard
