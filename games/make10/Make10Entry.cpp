/*
 * Builds the entry that connects this game to the framework: one callback registers its templates,
 * the other adds a "figures" array to a JSON state. The array has one element per slot, in slot
 * order, and null stands for a slot without a figure or bricks.
 */
#include "games/make10/Make10Entry.h"

#include "framework/FigureController.h"
#include "framework/NumberedBrick.h"
#include "games/make10/GameController_Make10.h"
#include "games/make10/Make10Scene.h"
#include "platform/GameObject.h"

namespace brickyard {
namespace {

Json Figures(const GameController_Make10& game) {
    Json figures = Json::array();
    for (std::size_t slot = 0; slot < game.figureControllers.size(); ++slot) {
        const FigureController* figure = game.figureControllers[slot].Get();
        if (!figure || figure->bricks.empty()) {
            figures.push_back(nullptr);
            continue;
        }
        Json entry = {{"slot", slot}};
        // The two lists are indexed by slot but may be shorter than the slot list, so a key is
        // left out rather than read past the end.
        if (slot < game.figures.size()) entry["shape"] = game.figures[slot];
        if (slot < game.figureRotations.size()) entry["rotation"] = game.figureRotations[slot];
        Json numbers = Json::array();
        for (const auto& brick : figure->bricks) {
            if (const NumberedBrick* live = brick.Get()) numbers.push_back(live->Number());
        }
        entry["numbers"] = std::move(numbers);
        entry["path"] = figure->gameObject().Path();
        figures.push_back(std::move(entry));
    }
    return figures;
}

}  // namespace

GameEntry Make10Entry() {
    GameEntry entry;
    entry.ids = {Make10Scene::kGameId};
    entry.registerTemplates = [] { Make10Scene::Register(); };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        // A controller of another game fails the cast and leaves the state untouched.
        if (const auto* game = dynamic_cast<const GameController_Make10*>(&controller))
            state["figures"] = Figures(*game);
    };
    return entry;
}

}  // namespace brickyard
