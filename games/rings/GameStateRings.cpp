/*
 * Each snapshot copies the cells and the waiting set, and undoing moves them back, which needs at
 * least one stored snapshot.
 */
#include "games/rings/GameStateRings.h"

#include <utility>

namespace brickyard {

bool GameStateRings::UndoGameState() {
    if (saves.empty()) return false;
    return DerivedGameState::UndoGameState();
}

RingSave GameStateRings::MakeSave() const {
    return RingSave{rings, nextRing};
}

void GameStateRings::ApplySave(RingSave save) {
    rings = std::move(save.rings);
    nextRing = std::move(save.nextRing);
}

}  // namespace brickyard
