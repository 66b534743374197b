#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "app/simulate/ModelTrials.h"
#include "app/simulate/SimulateOptions.h"
#include "framework/GameModel.h"

namespace brickyard {

// How a simulated player picks its moves and its boosters' targets. Its own draws come
// from a generator of its own, never from the game's Random, so that a replay in the
// window, where nobody draws for the bot, deals the same.
class BotPolicy {
public:
    using Draws = std::mt19937_64;

    virtual ~BotPolicy() = default;

    // The index in `moves` (never empty) of the move to play.
    virtual std::size_t ChooseMove(const GameModel& model, const std::vector<GameMove>& moves,
                                   Draws& draws) const = 0;
    // The index in `targets` (never empty) of the target to use a booster on.
    virtual std::size_t ChooseTarget(const GameModel& model, BoosterType type,
                                     const std::vector<GameMove>& targets, Draws& draws) const;

    static std::unique_ptr<BotPolicy> Make(BotKind kind, const ModelTrials& trials);

    // A uniform index below `count`.
    static std::size_t Draw(std::size_t count, Draws& draws);
    // The index of the highest key, ties drawn.
    static std::size_t Best(const std::vector<std::int64_t>& keys, Draws& draws);
    // A turn's worth: surviving it first, then its points.
    static std::int64_t Worth(const std::optional<TurnOutcome>& outcome);
};

}  // namespace brickyard
