#pragma once

#include <cstdint>
#include <random>

namespace brickyard {

// The engine's uniform generator, seedable so that every run can be replayed; each thread
// draws from its own (InitState seeds the calling thread's).
class Random {
public:
    static void InitState(std::uint64_t seed);
    // An integer in [min, max); equal bounds (or max below min) give min.
    static std::int32_t Range(std::int32_t min, std::int32_t max);
    // A float in [min, max], both ends possible.
    static float Range(float min, float max);
    // A float in [0, 1], both ends possible.
    static float Value();
    // A float in [min, max] from a second generator, seeded along with the first, for
    // what only looks or sounds different (a sound's pitch). Those draws depend on what
    // the screen happens to play, so they must not move the game's own draws: a game
    // played on its model with a seed deals the same as the window with that seed.
    static float CosmeticRange(float min, float max);

private:
    static std::mt19937_64& Engine();
    static std::mt19937_64& CosmeticEngine();
};

}  // namespace brickyard
