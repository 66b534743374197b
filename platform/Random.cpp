#include "platform/Random.h"

#include <algorithm>
#include <cmath>

namespace brickyard {

std::mt19937_64& Random::Engine() {
    // One per thread: the game draws on its one thread, and a tool playing games on
    // several threads gives each its own seeded sequence.
    thread_local std::mt19937_64 engine{0x5eed};
    return engine;
}

std::mt19937_64& Random::CosmeticEngine() {
    thread_local std::mt19937_64 engine{0xc05e};
    return engine;
}

void Random::InitState(std::uint64_t seed) {
    Engine().seed(seed);
    CosmeticEngine().seed(seed ^ 0xc05e7ULL);
}

Random::State Random::SaveState() {
    return State{Engine(), CosmeticEngine()};
}

void Random::RestoreState(const State& state) {
    Engine() = state.engine;
    CosmeticEngine() = state.cosmetic;
}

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

float Random::CosmeticRange(float min, float max) {
    std::uniform_real_distribution<double> dist(0.0, std::nextafter(1.0, 2.0));
    const double t = std::min(dist(CosmeticEngine()), 1.0);
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
}

}  // namespace brickyard
