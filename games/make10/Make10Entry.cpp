/*
 * Describes the Make-10 game to the framework as a set of callbacks: its templates, its help page,
 * a model built from stored text and a state report. The callbacks capture nothing, so the entry
 * can outlive the call that makes it. The report adds the waiting figures, with AddNumbers
 * supplying the numbers of each one's bricks.
 */
#include "games/make10/Make10Entry.h"

#include "framework/FigureController.h"
#include "framework/FigureSlots.h"
#include "framework/HelpPicture.h"
#include "framework/NumberedBrick.h"
#include "games/make10/GameController_Make10.h"
#include "games/make10/Make10Model.h"
#include "games/make10/Make10Scene.h"

namespace brickyard {
namespace {

// A figure's bricks carry numbers, in the slot's brick order.
void AddNumbers(const FigureController& figure, Json& entry) {
    Json numbers = Json::array();
    for (const auto& brick : figure.bricks) {
        // A brick whose reference gives nothing is skipped, so the list can be shorter than the
        // figure's brick list.
        if (const NumberedBrick* live = brick.Get()) numbers.push_back(live->Number());
    }
    entry["numbers"] = std::move(numbers);
}

// A row adding up to 7 with a gap that the waiting 3 fills to make 10.
HelpPage Page() {
    HelpPage page;
    page.controls = "Drag a numbered figure onto the board.";
    page.rules =
        "A row or column adding up to exactly 10\ngathers into one brick and pays a coin;\n"
        "the sums show beside every line.";
    page.picture = [](GameObject& picture) {
        HelpPicture::Grid grid;
        grid.brickTemplate = Make10Scene::kBrickTemplate;
        grid.emptyTemplate = Make10Scene::kEmptyBrickTemplate;
        // Numbers start at 1 and colours at 0: brick 3 takes colour 2.
        grid.colorIndex = [](std::int32_t n) { return n - 1; };
        grid.cell = 50.0f;
        HelpPicture::Bricks(picture, "Board", grid,
                            {{0, 2, 0, 0, 1}, {4, 0, 2, 1, 0}, {0, 5, 0, 0, 0}, {1, 0, 3, 0, 2}},
                            {-100, 0});
        // Cleared only after the board is drawn: the board needs its empty cells shown, while the
        // gap in a figure, such as the 0 below the 1 in the second one, gets no template.
        grid.emptyTemplate.clear();
        HelpPicture::Bricks(picture, "Figure", grid, {{3}}, {120, 50});
        HelpPicture::Bricks(picture, "Figure", grid, {{1, 2}, {0, 6}}, {210, 50});
        HelpPicture::Bricks(picture, "Figure", grid, {{4, 5}}, {165, -70});
    };
    return page;
}

}  // namespace

GameEntry Make10Entry() {
    GameEntry entry;
    entry.ids = {Make10Scene::kGameId};
    entry.registerTemplates = [] { Make10Scene::Register(); };
    entry.helpPage = [](const std::string&) { return Page(); };
    entry.makeModel = [](const std::string&, const ModelSettings& settings,
                         const std::string& storedRecord) -> std::unique_ptr<GameModel> {
        return Make10Model::FromStored(settings, storedRecord);
    };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        // For a controller of another type the cast gives null and the state is left as it was.
        if (const auto* game = dynamic_cast<const GameController_Make10*>(&controller))
            state["figures"] = FigureSlots::Report(game->figureControllers, game->figures,
                                                   game->figureRotations, AddNumbers);
    };
    return entry;
}

}  // namespace brickyard
