/*
 * Joins the game's parts into one GameEntry: its template registration, its help page with a small
 * sample board, and its model made from settings and a stored record. The entry holds callbacks,
 * so building it registers nothing and reads no record until one of them is called.
 */
#include "games/get11/Get11Entry.h"

#include "framework/HelpPicture.h"
#include "games/get11/GameController_Get11.h"
#include "games/get11/Get11Model.h"
#include "games/get11/Get11Scene.h"

namespace brickyard {
namespace {

// Three 2s that touch, ready to merge into a 3.
HelpPage Page() {
    HelpPage page;
    page.controls = "Tap a brick that touches bricks\nof its own number.";
    page.rules =
        "The group merges into it, one higher;\nthe columns fall and new bricks drop.\n"
        "Lost when no two neighbours match.";
    page.picture = [](GameObject& picture) {
        HelpPicture::Grid grid;
        grid.brickTemplate = Get11Scene::kBrickTemplate;
        grid.colorIndex = GameController_Get11::GetColorIndex;
        grid.cell = 56.0f;
        // The 2s that touch are the first two of the second list and the second of the third; the
        // other 2s have no equal edge neighbour.
        HelpPicture::Bricks(picture, "Board", grid,
                            {{1, 3, 2, 4, 1}, {2, 2, 1, 3, 5}, {4, 2, 3, 1, 2}, {1, 3, 4, 2, 1}},
                            {0, 0});
    };
    return page;
}

}  // namespace

GameEntry Get11Entry() {
    GameEntry entry;
    entry.ids = {Get11Scene::kGameId};
    entry.registerTemplates = [] { Get11Scene::Register(); };
    entry.helpPage = [](const std::string&) { return Page(); };
    entry.makeModel = [](const std::string&, const ModelSettings& settings,
                         const std::string& storedRecord) -> std::unique_ptr<GameModel> {
        return Get11Model::FromStored(settings, storedRecord);
    };
    return entry;
}

}  // namespace brickyard
