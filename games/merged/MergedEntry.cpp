/*
 * Builds the entry that registers the game's templates, adds the waiting group to a state report
 * and finds the point to drag it by. The callbacks capture nothing and read the live group from
 * the controller or object passed in.
 */
#include "games/merged/MergedEntry.h"

#include <cmath>

#include "games/merged/GameController_Merged.h"
#include "games/merged/MergedScene.h"
#include "games/merged/NextBrickController.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace brickyard {
namespace {

// The waiting group as the one figure of the report, or null while a turn runs.
Json Group(const NextBrickController& area) {
    if (area.bricks.empty()) return nullptr;
    // Rounds to the nearest degree; a bare cast would cut 89.99 to 89.
    return {{"slot", 0},
            {"rotation", static_cast<int>(std::lround(area.cachedRotation()))},
            {"path", area.gameObject().Path()}};
}

}  // namespace

GameEntry MergedEntry() {
    GameEntry entry;
    entry.ids = {MergedScene::kGameId};
    entry.registerTemplates = [] { MergedScene::Register(); };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        const auto* game = dynamic_cast<const GameController_Merged*>(&controller);
        if (!game || !game->nextBrickController) return;
        state["next"] = game->NextNumbers();
        // During a turn the array still has one element, a null.
        state["figures"] = Json::array({Group(*game->nextBrickController)});
    };
    // The group is dragged by its first brick.
    entry.dragPoint = [](const GameObject& object) -> std::optional<Vec2> {
        const auto* area = object.GetComponent<NextBrickController>();
        if (!area || area->bricks.empty() || area->bricks.front().IsNull()) return std::nullopt;
        const auto corners = area->bricks.front()->rectTransform().GetWorldCorners();
        // Opposite corners average to the centre at any rotation: (0, 0) and (10, 20) give (5,
        // 10).
        return (corners[0] + corners[2]) * 0.5f;
    };
    return entry;
}

}  // namespace brickyard
