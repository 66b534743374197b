/*
 * Rounds and clamps numbers with fixed rules for ties and range ends.
 */
#include "platform/Mathf.h"

#include <algorithm>
#include <cmath>

namespace brickyard {

std::int32_t Mathf::RoundToInt(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double result = floor;
    if (fraction > 0.5) {
        result = floor + 1.0;
    } else if (fraction == 0.5) {
        // For -0.5 the floor is -1, which is odd, so the result is 0.
        result = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    }
    return static_cast<std::int32_t>(result);
}

std::int32_t Mathf::ClosestPowerOfTwo(std::int32_t value) {
    if (value < 1) return 0;
    std::int64_t lower = 1;
    while (lower * 2 <= value) lower *= 2;
    const std::int64_t upper = lower * 2;
    // For 6 the distances to 4 and 8 are both 2, so 8 is chosen.
    const std::int64_t chosen = (value - lower < upper - value) ? lower : upper;
    // 2^31 does not fit the result; large values stop at 2^30.
    return static_cast<std::int32_t>(std::min<std::int64_t>(chosen, INT32_MAX / 2 + 1));
}

float Mathf::Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float Mathf::Clamp(float value, float min, float max) { return std::clamp(value, min, max); }

}  // namespace brickyard
