#pragma once

#include <cstdint>
#include <random>

namespace brickyard {

// The engine's one uniform generator, seedable so that every run can be replayed.
class Random {
public:
    static void InitState(std::uint64_t seed);
    // An integer in [min, max); equal bounds (or max below min) give min.
    static std::int32_t Range(std::int32_t min, std::int32_t max);
    // A float in [min, max], both ends possible.
    static float Range(float min, float max);
    // A float in [0, 1], both ends possible.
    static float Value();

private:
    static std::mt19937_64& Engine();
};

}  // namespace brickyard
