/*
 * Pairs the Get-11 id with a deferred call that registers the game's templates.
 */
#include "games/get11/Get11Entry.h"

#include "games/get11/Get11Scene.h"

namespace brickyard {

GameEntry Get11Entry() {
    GameEntry entry;
    entry.ids = {Get11Scene::kGameId};
    entry.registerTemplates = [] { Get11Scene::Register(); };
    return entry;
}

}  // namespace brickyard
