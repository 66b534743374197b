/*
 * Runs the undo, lets onComplete act on the result, then saves, even when nothing was undone.
 */
#include "framework/boosters/Undo.h"

#include "framework/GameState.h"
#include "framework/UserProgress.h"

namespace brickyard {

bool Undo::Execute(GameState& gameState, const Callback& onComplete) {
    const bool undone = gameState.UndoGameState();
    if (onComplete) onComplete();
    UserProgress& progress = UserProgress::Current();
    // Saves the record cached under the current game's identifier, whichever gameState was passed
    // in.
    progress.SaveGameState(progress.CurrentGameId());
    progress.Save();
    return undone;
}

}  // namespace brickyard
