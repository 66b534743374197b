#pragma once

#include "app/simulate/BotPolicy.h"

namespace brickyard {

// A uniformly drawn legal move, and a uniformly drawn target.
class RandomPolicy : public BotPolicy {
public:
    std::size_t ChooseMove(const GameModel& model, const std::vector<GameMove>& moves,
                           Draws& draws) const override;
};

}  // namespace brickyard
