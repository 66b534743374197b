/*
 * Picks moves without looking at the model; targets go through BotPolicy's default, equally
 * uniform.
 */
#include "app/simulate/RandomPolicy.h"

namespace brickyard {

std::size_t RandomPolicy::ChooseMove(const GameModel&, const std::vector<GameMove>& moves,
                                     Draws& draws) const {
    return Draw(moves.size(), draws);
}

}  // namespace brickyard
