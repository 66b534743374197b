/*
 * Fills in the entry through which the 2048-bricks game is reached: its id, templates, model, help
 * page and extra state. The callbacks capture nothing and work from their arguments, so they may
 * outlive the call that builds them. The model and the on-screen controller are reached
 * separately, the first built here from settings and stored text, the second only read.
 */
#include "games/bricks2048/Bricks2048Entry.h"

#include "framework/HelpPicture.h"
#include "framework/NumberedBrick.h"
#include "games/bricks2048/Bricks2048Model.h"
#include "games/bricks2048/Bricks2048Scene.h"
#include "games/bricks2048/GameController_2048Bricks.h"

namespace brickyard {
namespace {

// A 4 falling towards the 4 it will double, with the way it falls.
HelpPage Page() {
    HelpPage page;
    page.controls =
        "Steer the falling brick with the arrow\nkeys or by touching a column; Down or\n"
        "letting go drops it fast.";
    page.rules =
        "Equal neighbours slide into it: two\ndouble it, three or more make more.\n"
        "Lost when the middle column is full.";
    page.picture = [](GameObject& picture) {
        HelpPicture::Grid grid;
        grid.brickTemplate = Bricks2048Scene::kBrickTemplate;
        // The controller's own colour function is used, so the picture follows the colours of the
        // game.
        grid.colorIndex = GameController_2048Bricks::GetColorIndex;
        grid.cell = 52.0f;
        HelpPicture::Bricks(picture, "Board", grid,
                            {{0, 0, 0, 0, 0}, {0, 0, 4, 0, 0}, {2, 8, 16, 2, 4}}, {0, -35});
        HelpPicture::Bricks(picture, "Falling", grid, {{4}}, {0, 80});
        HelpPicture::Mark(picture, "Fall", "ArrowDown", {0, 28}, {30, 30});
        HelpPicture::Mark(picture, "SteerLeft", "ArrowLeft", {-60, 80}, {34, 34});
        HelpPicture::Mark(picture, "SteerRight", "ArrowRight", {60, 80}, {34, 34});
    };
    return page;
}

}  // namespace

GameEntry Bricks2048Entry() {
    GameEntry entry;
    entry.ids = {Bricks2048Scene::kGameId};
    entry.registerTemplates = [] { Bricks2048Scene::Register(); };
    // The size in rules bounds both the board and the stored record, so both must get the same
    // one. The model is returned already started, either resumed from the record or freshly dealt.
    entry.makeModel = [](const std::string&, const ModelSettings& settings,
                         const std::string& storedRecord) -> std::unique_ptr<GameModel> {
        const Bricks2048Model::Settings rules = Bricks2048Model::Settings::From(settings);
        auto model = std::make_unique<Bricks2048Model>(
            rules, Bricks2048Model::ReadRecord(storedRecord, rules.size));
        model->StartGame();
        return model;
    };
    entry.helpPage = [](const std::string&) { return Page(); };
    // Another game's controller leaves the state untouched. Both keys are optional: with no
    // falling brick, as between a landing and the next brick, "falling" is absent, and a reader
    // has to allow for that.
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        const auto* game = dynamic_cast<const GameController_2048Bricks*>(&controller);
        if (!game) return;
        if (const NumberedBrick* next = game->nextBrick.Get())
            state["next"] = Json::array({next->Number()});
        if (const NumberedBrick* falling = game->CurrentBrick()) {
            state["falling"] = {{"x", game->currentBrickCoords.x},
                                {"y", game->currentBrickCoords.y},
                                {"number", falling->Number()}};
        }
    };
    return entry;
}

}  // namespace brickyard
