#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/GameModel.h"
#include "framework/HelpPage.h"
#include "framework/ModelSettings.h"
#include "platform/Coords.h"
#include "platform/Json.h"
#include "platform/Vec2.h"

namespace brickyard {

template <class T>
class BaseGameController;
class GameObject;

// What one game folder gives the app: the games it provides, the registration of their
// templates, each game's model and help page, and what they add to the driver's report of
// the shown screen.
// The app keeps the one list of entries; adding a game touches its folder, its assets and that
// list. Every hook but the registration may be left empty, meaning "nothing of the game's own".
struct GameEntry {
    // The game identifiers this folder provides (a preset's `name`).
    std::vector<std::string> ids;
    // Registers the game's templates (the ones its presets name) and what only it uses.
    std::function<void()> registerTemplates;
    // The model of one of the games it provides, made from its settings: the stored
    // record resumed (as the window would resume it), or a new game dealt with the calling
    // thread's Random when the record is empty or cannot be resumed.
    std::function<std::unique_ptr<GameModel>(const std::string& gameId,
                                             const ModelSettings& settings,
                                             const std::string& storedRecord)>
        makeModel;
    // The help page of one of the games it provides.
    std::function<HelpPage(const std::string& gameId)> helpPage;
    // Adds the members only this game has ("next", "figures", "falling", ...) for its
    // shown controller.
    std::function<void(const BaseGameController<void>&, Json&)> addState;
    // What the report shows for one board cell; by default the brick's number, or null.
    std::function<Json(const BaseGameController<void>&, Coords)> cellValue;
    // The world point that `dragToCell` brings over the cell when dragging the object;
    // nullopt when the object is none of this game's draggables (the default finds a
    // figure's first brick).
    std::function<std::optional<Vec2>(const GameObject&)> dragPoint;

    bool Provides(const std::string& gameId) const {
        for (const std::string& id : ids) {
            if (id == gameId) return true;
        }
        return false;
    }
};

}  // namespace brickyard
