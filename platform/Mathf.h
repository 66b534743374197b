#pragma once

#include <cstdint>

namespace brickyard {

// The engine's small numeric helpers that several games rely on bit for bit.
class Mathf {
public:
    // Nearest integer, halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -0.5 -> 0.
    static std::int32_t RoundToInt(double value);
    // Nearest power of two; a value exactly between two powers (3, 6, 12, ...) goes up.
    // Values below 1 give 0, as there is no power of two to be near.
    static std::int32_t ClosestPowerOfTwo(std::int32_t value);
    static float Clamp01(float value);
    static float Clamp(float value, float min, float max);
};

}  // namespace brickyard
