/*
 * Describes the 1010 game to the framework as a GameEntry made of callbacks: one registers the
 * templates, one adds the waiting figures to a JSON state, and one reports a single cell. The
 * callbacks capture nothing and read the controller they are given.
 */
#include "games/block1010/Block1010Entry.h"

#include "framework/FigureController.h"
#include "framework/NumberedBrick.h"
#include "games/block1010/Block1010Scene.h"
#include "games/block1010/GameController1010.h"
#include "platform/GameObject.h"

namespace brickyard {
namespace {

// Yields one element per slot, with null for a used one, so an element's position equals its slot
// number. With the middle of three slots used, the result is object, null, object.
Json Figures(const GameController1010& game) {
    Json figures = Json::array();
    for (std::size_t slot = 0; slot < game.figureControllers.size(); ++slot) {
        const FigureController* figure = game.figureControllers[slot].Get();
        if (!figure || figure->bricks.empty()) {
            figures.push_back(nullptr);
            continue;
        }
        Json entry = {{"slot", slot}};
        // The size tests cover a controller whose shape and turn lists are not filled yet, since
        // those are set only when a game is dealt or resumed.
        if (slot < game.figures.size()) entry["shape"] = game.figures[slot];
        if (slot < game.figureRotations.size()) entry["rotation"] = game.figureRotations[slot];
        if (const NumberedBrick* first = figure->bricks.front().Get())
            entry["color"] = first->ColorIndex();
        entry["path"] = figure->gameObject().Path();
        figures.push_back(std::move(entry));
    }
    return figures;
}

}  // namespace

GameEntry Block1010Entry() {
    GameEntry entry;
    entry.ids = {Block1010Scene::kGameId};
    entry.registerTemplates = [] { Block1010Scene::Register(); };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        if (const auto* game = dynamic_cast<const GameController1010*>(&controller))
            state["figures"] = Figures(*game);
    };
    // Bricks show colours, not numbers: a cell reports its colour index.
    entry.cellValue = [](const BaseGameController<>& controller, Coords cell) -> Json {
        const NumberedBrick* brick = controller.field.at(cell).Get();
        return brick ? Json(brick->ColorIndex()) : Json();
    };
    return entry;
}

}  // namespace brickyard
