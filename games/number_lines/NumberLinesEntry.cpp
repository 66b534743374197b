#include "games/number_lines/NumberLinesEntry.h"

#include <algorithm>
#include <memory>
#include <string>

#include "framework/HelpPicture.h"
#include "games/number_lines/GameController.h"
#include "games/number_lines/NumberLinesModel.h"
#include "games/number_lines/NumberLinesRange.h"
#include "games/number_lines/NumberLinesTemplates.h"

namespace brickyard {
namespace {

using Shape = NumberLinesTemplates::Shape;

// A group of four 2s about to meet a fifth brought in, and the previews beside the board.
HelpPage Page(Shape shape) {
    HelpPage page;
    page.controls = "Tap a brick, then a free cell\nit can walk to.";
    page.rules =
        shape == Shape::Square
            ? "Four or more equal bricks in a group\nmerge into one, its number times four;\n"
              "otherwise the three previews drop in."
            : "The same on hexagons, six neighbours\neach: four or more equal bricks in a\n"
              "group merge into one, times four.";
    page.picture = [shape](GameObject& picture) {
        HelpPicture::Grid grid;
        grid.brickTemplate = NumberLinesTemplates::BrickTemplate(shape);
        grid.emptyTemplate = NumberLinesTemplates::EmptyBrickTemplate(shape);
        grid.colorIndex = GameController::GetColorIndex;
        grid.shiftOddColumns = shape == Shape::Hexagonal;
        grid.cell = shape == Shape::Hexagonal ? 54.0f : 60.0f;
        HelpPicture::Bricks(picture, "Board", grid,
                            {{2, 2, 0, 8, 0}, {0, 2, 0, 4, 16}, {2, 0, 4, 1, 0}}, {-90, 0});
        HelpPicture::Bricks(picture, "Next", grid, {{1}, {4}, {2}}, {190, 0});
    };
    return page;
}

// The record as the window takes it: text that cannot be read, or that holds what no play
// could leave, gives a fresh record keeping the best score; damaged undo points are dropped.
std::shared_ptr<GameState> Resumable(const std::string& storedRecord, std::int32_t bricksToMerge) {
    auto record = std::make_shared<GameState>();
    std::string why;
    if (!storedRecord.empty() && !TryFromJsonText(storedRecord, *record, why)) {
        record = std::make_shared<GameState>();
    }
    const GameState::Range range = NumberLinesRange::Of(bricksToMerge);
    record->SetRange(range);
    if (!record->OutOfRange().empty()) {
        auto fresh = std::make_shared<GameState>();
        fresh->SetRange(range);
        fresh->KeepBestOf(*record);
        return fresh;
    }
    if (!record->HistoryOutOfRange().empty()) record->ClearSave();
    return record;
}

std::unique_ptr<GameModel> MakeModel(const std::string& gameId, const ModelSettings& settings,
                                     const std::string& storedRecord) {
    NumberLinesModel::Settings rules = NumberLinesModel::Settings::From(gameId, settings);
    auto model = std::make_unique<NumberLinesModel>(
        rules, Resumable(storedRecord, std::max(rules.bricksToMerge, 2)));
    // A refill that filled the board is lost once it has played, which a tool sees at once.
    if (model->Begin().refill) model->MarkLostIfFull();
    return model;
}

}  // namespace

GameEntry NumberLinesEntry() {
    GameEntry entry;
    entry.ids = {"NumberLines", "NumberLinesHex"};
    entry.registerTemplates = [] { NumberLinesTemplates::Register(); };
    entry.makeModel = MakeModel;
    entry.helpPage = [](const std::string& gameId) {
        return Page(gameId == "NumberLinesHex" ? Shape::Hexagonal : Shape::Square);
    };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        if (const auto* lines = dynamic_cast<const GameController*>(&controller))
            state["next"] = lines->NextNumbers();
    };
    return entry;
}

}  // namespace brickyard
