/*
 * Swaps in the best score; the inherited label update calls Value().
 */
#include "shell/TopScoreCounter.h"

#include "framework/GameState.h"

namespace brickyard {

std::int32_t TopScoreCounter::Value() const { return currentGameState ? currentGameState->TopScore() : 0; }

}  // namespace brickyard
