/*
 * Hands the framework one game's id, its template registration and a hook that adds the next and
 * falling numbers to a JSON state.
 */
#include "games/bricks2048/Bricks2048Entry.h"

#include "framework/NumberedBrick.h"
#include "games/bricks2048/Bricks2048Scene.h"
#include "games/bricks2048/GameController_2048Bricks.h"

namespace brickyard {

GameEntry Bricks2048Entry() {
    GameEntry entry;
    entry.ids = {Bricks2048Scene::kGameId};
    entry.registerTemplates = [] { Bricks2048Scene::Register(); };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        // A controller of another type casts to null and leaves the state untouched.
        const auto* game = dynamic_cast<const GameController_2048Bricks*>(&controller);
        if (!game) return;
        if (const NumberedBrick* next = game->nextBrick.Get())
            state["next"] = Json::array({next->Number()});
        // Between a landing and the next spawn there is no current brick, so "falling" is absent.
        if (const NumberedBrick* falling = game->CurrentBrick()) {
            state["falling"] = {{"x", game->currentBrickCoords.x},
                                {"y", game->currentBrickCoords.y},
                                {"number", falling->Number()}};
        }
    };
    return entry;
}

}  // namespace brickyard
