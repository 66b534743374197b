/*
 * Fills a GameEntry with the callbacks that describe, create and inspect this game. The model
 * comes from stored text, already started; the state and cell callbacks work on a live controller,
 * which they first cast to this game's own type. Figures and cells are both reported by colour
 * index, read from the model rather than from the scene.
 */
#include "games/block1010/Block1010Entry.h"

#include "framework/FigureController.h"
#include "framework/FigureSlots.h"
#include "framework/HelpPicture.h"
#include "games/block1010/Block1010Model.h"
#include "games/block1010/Block1010Scene.h"
#include "games/block1010/GameController1010.h"

namespace brickyard {
namespace {

// Every brick of a figure has one colour, the one the model dealt it.
void AddColor(const GameController1010& game, const FigureController& figure, Json& entry) {
    // The model keeps colours by slot, so the figure is traced back to its slot first; a negative
    // index leaves the entry without a colour.
    const int slot = FigureSlots::IndexOf(game.figureControllers, figure);
    if (slot >= 0) entry["color"] = game.Model().figures().at(static_cast<std::size_t>(slot)).color;
}

// A row one brick short of full, and the waiting figures that would fill it.
HelpPage Page() {
    HelpPage page;
    page.controls = "Drag a waiting figure onto the board.";
    page.rules = "Full rows and columns clear.\nThe game ends when no figure fits.";
    // The third row of the board lacks only its fourth brick, which the single-brick figure
    // supplies.
    page.picture = [](GameObject& picture) {
        HelpPicture::Grid grid;
        grid.brickTemplate = Block1010Scene::kBrickTemplate;
        grid.emptyTemplate = Block1010Scene::kEmptyBrickTemplate;
        // Colours only: a picture's number n is colour n - 1.
        grid.colorIndex = [](std::int32_t n) { return n - 1; };
        grid.showNumbers = false;
        grid.cell = 44.0f;
        HelpPicture::Bricks(picture, "Board", grid,
                            {{0, 0, 3, 3, 0, 0},
                             {0, 0, 3, 0, 0, 5},
                             {2, 2, 2, 0, 2, 2},
                             {1, 0, 4, 4, 4, 0},
                             {1, 0, 0, 4, 0, 0}},
                            {-110, 0});
        // From here on the grid has no template for empty cells, so the 0 in the L-shaped figure
        // does not get the board's empty cell.
        grid.emptyTemplate.clear();
        HelpPicture::Bricks(picture, "Figure", grid, {{6}}, {100, 60});
        HelpPicture::Bricks(picture, "Figure", grid, {{7, 7}, {7, 0}}, {200, 60});
        HelpPicture::Bricks(picture, "Figure", grid, {{8, 8, 8}}, {150, -60});
    };
    return page;
}

}  // namespace

GameEntry Block1010Entry() {
    GameEntry entry;
    entry.ids = {Block1010Scene::kGameId};
    entry.registerTemplates = [] { Block1010Scene::Register(); };
    entry.helpPage = [](const std::string&) { return Page(); };
    entry.makeModel = [](const std::string&, const ModelSettings& settings,
                         const std::string& storedRecord) -> std::unique_ptr<GameModel> {
        // Unreadable text is no error here: FromStoredText answers it with a new game.
        return Block1010Model::FromStoredText(storedRecord,
                                              Block1010Model::Settings::From(settings));
    };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        // A controller of another type leaves the state as it was.
        if (const auto* game = dynamic_cast<const GameController1010*>(&controller))
            state["figures"] = FigureSlots::Report(
                game->figureControllers, game->Figures(), game->FigureRotations(),
                [game](const FigureController& figure, Json& entry) {
                    AddColor(*game, figure, entry);
                });
    };
    // Bricks show colours, not numbers: a cell reports its colour index, as the model
    // holds it.
    entry.cellValue = [](const BaseGameController<>& controller, Coords cell) -> Json {
        const auto* game = dynamic_cast<const GameController1010*>(&controller);
        if (!game) return Json();
        const std::int32_t stored = game->Model().board().at(cell);
        // Stored 0 means an empty cell and gives an empty Json. Colour 0 is stored under a value
        // of its own, so ColorOf has to translate before reporting.
        return stored == 0 ? Json() : Json(Block1010Model::ColorOf(stored));
    };
    return entry;
}

}  // namespace brickyard
