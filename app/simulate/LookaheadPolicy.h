#pragma once

#include "app/simulate/GreedyPolicy.h"

namespace brickyard {

// Two turns deep: the few best moves of this turn, each judged with the best reply of the
// next (every move of it tried). A turn's draws are the ones the game will make, so the
// copy sees the bricks the turn deals.
class LookaheadPolicy : public GreedyPolicy {
public:
    // The moves of the first turn followed further.
    static constexpr std::size_t kWidth = 8;

    using GreedyPolicy::GreedyPolicy;

    std::size_t ChooseMove(const GameModel& model, const std::vector<GameMove>& moves,
                           Draws& draws) const override;
};

}  // namespace brickyard
