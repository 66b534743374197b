#include "games/make10/Make10Entry.h"

#include "framework/FigureController.h"
#include "framework/FigureSlots.h"
#include "framework/NumberedBrick.h"
#include "games/make10/GameController_Make10.h"
#include "games/make10/Make10Scene.h"

namespace brickyard {
namespace {

// A figure's bricks carry numbers, in the slot's brick order.
void AddNumbers(const FigureController& figure, Json& entry) {
    Json numbers = Json::array();
    for (const auto& brick : figure.bricks) {
        if (const NumberedBrick* live = brick.Get()) numbers.push_back(live->Number());
    }
    entry["numbers"] = std::move(numbers);
}

}  // namespace

GameEntry Make10Entry() {
    GameEntry entry;
    entry.ids = {Make10Scene::kGameId};
    entry.registerTemplates = [] { Make10Scene::Register(); };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        if (const auto* game = dynamic_cast<const GameController_Make10*>(&controller))
            state["figures"] = FigureSlots::Report(game->figureControllers, game->figures,
                                                   game->figureRotations, AddNumbers);
    };
    return entry;
}

}  // namespace brickyard
