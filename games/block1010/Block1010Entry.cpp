#include "games/block1010/Block1010Entry.h"

#include "framework/FigureController.h"
#include "framework/FigureSlots.h"
#include "framework/NumberedBrick.h"
#include "games/block1010/Block1010Scene.h"
#include "games/block1010/GameController1010.h"

namespace brickyard {
namespace {

// Every brick of a figure has one colour, the first brick's.
void AddColor(const FigureController& figure, Json& entry) {
    if (const NumberedBrick* first = figure.bricks.front().Get())
        entry["color"] = first->ColorIndex();
}

}  // namespace

GameEntry Block1010Entry() {
    GameEntry entry;
    entry.ids = {Block1010Scene::kGameId};
    entry.registerTemplates = [] { Block1010Scene::Register(); };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        if (const auto* game = dynamic_cast<const GameController1010*>(&controller))
            state["figures"] = FigureSlots::Report(game->figureControllers, game->figures,
                                                   game->figureRotations, AddColor);
    };
    // Bricks show colours, not numbers: a cell reports its colour index.
    entry.cellValue = [](const BaseGameController<>& controller, Coords cell) -> Json {
        const NumberedBrick* brick = controller.field.at(cell).Get();
        return brick ? Json(brick->ColorIndex()) : Json();
    };
    return entry;
}

}  // namespace brickyard
