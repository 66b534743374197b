/*
 * Draws integers and floats from a single shared 64-bit engine, so each draw advances the same
 * sequence and changing the number or order of draws changes what follows.
 */
#include "platform/Random.h"

namespace brickyard {

std::mt19937_64& Random::Engine() {
    // Built on first use with a fixed seed, so runs that skip InitState repeat the same sequence.
    static std::mt19937_64 engine{0x5eed};
    return engine;
}

void Random::InitState(std::uint64_t seed) { Engine().seed(seed); }

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    std::uniform_int_distribution<std::int64_t> dist(min, std::int64_t{max} - 1);
    return static_cast<std::int32_t>(dist(Engine()));
}

float Random::Value() {
    // 2^24 + 1 equally likely steps so that 0 and 1 are both reachable.
    constexpr std::uint32_t steps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> dist(0, steps);
    // Integers up to 2^24 fit a float exactly, so the narrowing does not round.
    return static_cast<float>(static_cast<double>(dist(Engine())) / steps);
}

float Random::Range(float min, float max) {
    const double t = Value();
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
}

}  // namespace brickyard
