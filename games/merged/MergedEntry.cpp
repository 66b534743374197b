/*
 * Wires the merged game into the framework by filling in one table of callbacks. The model path
 * reads a stored record, swaps it for a fresh one when it cannot be used, and hands it to a
 * MergedModel that has already begun. The other callbacks draw the help page, add the waiting
 * group to a state report and find where that group is taken hold of, working from the scene's
 * objects and not from the model built here.
 */
#include "games/merged/MergedEntry.h"

#include <cmath>

#include "framework/HelpPicture.h"
#include "games/merged/GameController_Merged.h"
#include "games/merged/MergedModel.h"
#include "games/merged/MergedRange.h"
#include "games/merged/MergedScene.h"
#include "games/merged/NextBrickController.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace brickyard {
namespace {

// The waiting group as the one figure of the report, or null while a turn runs.
Json Group(const NextBrickController& area) {
    if (area.bricks.empty()) return nullptr;
    // Rounded, not cut off: an angle held as 89.99 is reported as 90, where a plain cast would
    // give 89.
    return {{"slot", 0},
            {"rotation", static_cast<int>(std::lround(area.cachedRotation()))},
            {"path", area.gameObject().Path()}};
}

// Two 2s on the board, and the waiting pair with the turn it takes when tapped.
HelpPage Page() {
    HelpPage page;
    page.controls = "Drag the waiting pair onto free cells;\ntap it to turn it.";
    page.rules =
        "Three or more equal bricks merge into\nthe dropped one, one higher, and chain;\n"
        "three 7s blow up with their neighbours.";
    page.picture = [](GameObject& picture) {
        HelpPicture::Grid grid;
        grid.brickTemplate = MergedScene::kBrickTemplate;
        grid.emptyTemplate = MergedScene::kEmptyBrickTemplate;
        // Bricks count from 1 and colours from 0, so a 2 takes colour 1.
        grid.colorIndex = [](std::int32_t n) { return n - 1; };
        grid.cell = 52.0f;
        HelpPicture::Bricks(picture, "Board", grid,
                            {{0, 0, 0, 0, 0}, {0, 2, 0, 0, 3}, {1, 2, 0, 3, 4}, {1, 1, 4, 5, 4}},
                            {-100, 0});
        // The board is already drawn. The pair reuses its grid for the same brick size and
        // colours, but without the template for empty cells.
        grid.emptyTemplate.clear();
        HelpPicture::Bricks(picture, "Pair", grid, {{2, 3}}, {170, 0});
        HelpPicture::Mark(picture, "Turn", "Restart", {170, 75}, {48, 48});
    };
    return page;
}

// The record as the window takes it: damaged text or values no play could leave start a
// fresh record that keeps the best score.
std::shared_ptr<GameState> Record(const std::string& stored) {
    auto record = std::make_shared<GameState>();
    std::string why;
    if (!stored.empty() && !TryFromJsonText(stored, *record, why)) {
        return std::make_shared<GameState>();
    }
    // The range has to be set before the two checks below, which measure the record against it.
    record->SetRange(MergedRange::Of());
    if (!record->OutOfRange().empty()) {
        auto fresh = std::make_shared<GameState>();
        fresh->KeepBestOf(*record);
        return fresh;
    }
    // Here the position itself has passed and only the history has not, so the game goes on and
    // just the saves are dropped.
    if (!record->HistoryOutOfRange().empty()) record->ClearSave();
    return record;
}

}  // namespace

GameEntry MergedEntry() {
    GameEntry entry;
    entry.ids = {MergedScene::kGameId};
    entry.registerTemplates = [] { MergedScene::Register(); };
    entry.helpPage = [](const std::string&) { return Page(); };
    entry.makeModel = [](const std::string&, const ModelSettings& settings,
                         const std::string& stored) -> std::unique_ptr<GameModel> {
        auto model =
            std::make_unique<MergedModel>(MergedModel::Rules::From(settings), Record(stored));
        // The constructor leaves an empty board and no group; Begin fills both from the record, so
        // callers get a model ready for moves.
        model->Begin();
        return model;
    };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        const auto* game = dynamic_cast<const GameController_Merged*>(&controller);
        if (!game || !game->nextBrickController) return;
        state["next"] = game->NextNumbers();
        state["figures"] = Json::array({Group(*game->nextBrickController)});
    };
    // The group is dragged by its first brick.
    entry.dragPoint = [](const GameObject& object) -> std::optional<Vec2> {
        const auto* area = object.GetComponent<NextBrickController>();
        // No point is given while the area holds no bricks or its first one is gone.
        if (!area || area->bricks.empty() || area->bricks.front().IsNull()) return std::nullopt;
        // Corners 0 and 2 lie opposite each other, so their midpoint is the brick's centre however
        // the group is turned or scaled.
        const auto corners = area->bricks.front()->rectTransform().GetWorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    };
    return entry;
}

}  // namespace brickyard
