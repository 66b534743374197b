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

    // The calling thread's generators as they stand, so that a tool trying a move on a
    // copy of a game can put them back and leave the game's own draws where they were.
    struct State {
        std::mt19937_64 engine;
        std::mt19937_64 cosmetic;
    };
    static State SaveState();
    static void RestoreState(const State& state);

private:
    static std::mt19937_64& Engine();
    static std::mt19937_64& CosmeticEngine();
};

}  // namespace brickyard
