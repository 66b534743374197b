#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/simulate/SimulatedGame.h"

namespace brickyard {

// Plays a run's games on worker threads, each game on its own model with its own seed, so
// the results do not depend on how many threads play them or in which order.
class SimulationRunner {
public:
    // Called on the calling thread while the run goes on, with the games done so far.
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

    // `games` games of each setup; the results of each setup in the games' order. A
    // failure of any game (a model that refuses its own move) is thrown once all stop.
    static std::vector<std::vector<GameResult>> Run(const std::vector<SimulatedGame::Setup>& setups,
                                                    std::int64_t games, std::uint64_t seed,
                                                    unsigned threads,
                                                    const Progress& progress = nullptr);
};

}  // namespace brickyard
