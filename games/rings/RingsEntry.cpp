/*
 * Builds the game's entry from its id, its template registration and callbacks that read the live
 * controller without changing it. A controller of another game adds nothing to the state and gives
 * a null cell value. Board cells and the waiting set go through Slots, so both have the same JSON
 * form.
 */
#include "games/rings/RingsEntry.h"

#include "games/rings/GameController_Rings.h"
#include "games/rings/RingsScene.h"
#include "platform/GameObject.h"

namespace brickyard {
namespace {

// Three slots, big to small, null for an empty one.
Json Slots(const RingCell& states) {
    // {-1, 4, -1} becomes [null, 4, null].
    Json slots = Json::array();
    for (const std::int32_t state : states)
        slots.push_back(state == RingsRules::kEmpty ? Json() : Json(state));
    return slots;
}

}  // namespace

GameEntry RingsEntry() {
    GameEntry entry;
    entry.ids = {RingsScene::kGameId};
    entry.registerTemplates = [] { RingsScene::Register(); };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        const auto* game = dynamic_cast<const GameController_Rings*>(&controller);
        if (!game) return;
        const NextRingController* set = game->nextRing.Get();
        state["next"] = set ? Slots(set->States()) : Json();
        // While no set is waiting, next is null and figures stays an empty array.
        Json figures = Json::array();
        if (set) figures.push_back({{"slot", 0}, {"path", set->gameObject().Path()}});
        state["figures"] = std::move(figures);
    };
    entry.cellValue = [](const BaseGameController<>& controller, Coords cell) -> Json {
        const auto* game = dynamic_cast<const GameController_Rings*>(&controller);
        // Bounds are tested before the lookup, so a cell outside the board reads as null.
        if (!game || !game->rings.InBounds(cell)) return Json();
        const RingsController* rings = game->rings.at(cell).Get();
        return rings ? Slots(rings->ringStates) : Json();
    };
    // The set itself, not the finger, is brought over the cell.
    entry.dragPoint = [](const GameObject& object) -> std::optional<Vec2> {
        const auto* set = object.GetComponent<NextRingController>();
        if (!set) return std::nullopt;
        return set->transform().position();
    };
    return entry;
}

}  // namespace brickyard
