#pragma once

#include "app/simulate/BotPolicy.h"

namespace brickyard {

// The move that scores most this turn without losing, tried on a copy; a booster's target
// that scores most and leaves the most moves.
class GreedyPolicy : public BotPolicy {
public:
    explicit GreedyPolicy(const ModelTrials& trials) : trials_(trials) {}

    std::size_t ChooseMove(const GameModel& model, const std::vector<GameMove>& moves,
                           Draws& draws) const override;
    std::size_t ChooseTarget(const GameModel& model, BoosterType type,
                             const std::vector<GameMove>& targets, Draws& draws) const override;

    // The worth of every move, tried one by one.
    std::vector<std::int64_t> Worths(const GameModel& model,
                                     const std::vector<GameMove>& moves) const;

protected:
    const ModelTrials& trials_;
};

}  // namespace brickyard
