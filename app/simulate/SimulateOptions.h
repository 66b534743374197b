#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brickyard {

// How the bot picks its move.
enum class BotKind { Random, Greedy, Lookahead };
// Which boosters a simulated player has: none, the preset's start counts, or those plus
// what the coins it earns buy.
enum class BoosterMode { None, Start, All };

// One `brickyard simulate` run as asked on the command line.
struct SimulateOptions {
    // Game identifiers; empty means every game that has a model.
    std::vector<std::string> games;
    std::int64_t gamesPerGame = 1000;
    BotKind policy = BotKind::Random;
    std::uint64_t seed = 1;
    // Worker threads; 0 means the hardware's concurrency.
    unsigned threads = 0;
    BoosterMode boosters = BoosterMode::Start;
    bool takeLastChance = true;
    // PATH=VALUE overrides of the shipped settings, in the order given.
    std::vector<std::string> overrides;
    // A game is cut off after this many turns, so that an endless one ends.
    std::int32_t turnCap = 2000;
    std::string jsonFile;
    std::string reportFile;
    // Two JSON runs to put side by side in the report instead of a new run.
    std::vector<std::string> compare;
    // The game (0-based) whose driver script is printed instead of a run; -1 for none.
    std::int64_t replay = -1;
    // Whether standard error is a terminal, where the progress bar is drawn.
    bool progressBar = false;

    static const char* Name(BotKind kind);
    static const char* Name(BoosterMode mode);
};

}  // namespace brickyard
