/*
 * Builds the table of callbacks through which the framework registers the rings game, makes its
 * model, draws its help page and reads its state. The model is made from settings and a stored
 * record and has already begun when it is handed over. The state callbacks first cast the general
 * controller to the rings one and add nothing, or answer null, when it is another game's.
 */
#include "games/rings/RingsEntry.h"

#include "framework/HelpPicture.h"
#include "games/rings/GameController_Rings.h"
#include "games/rings/RingsModel.h"
#include "games/rings/RingsScene.h"
#include "platform/GameObject.h"

namespace brickyard {
namespace {

// Three slots, big to small, null for an empty one.
Json Slots(const RingCell& states) {
    Json slots = Json::array();
    // Slots of colour 2, empty and colour 0 become [2, null, 0], so a slot's place in the array
    // still tells its size.
    for (const std::int32_t state : states)
        slots.push_back(state == RingsRules::kEmpty ? Json() : Json(state));
    return slots;
}

// Colour 0 in two cells of a row, and the waiting set that brings it to the third.
HelpPage Page() {
    HelpPage page;
    page.controls = "Drag the waiting rings onto a cell\nwhose slots for those sizes are free.";
    page.rules =
        "A colour in every cell of a line clears\nfrom it; three rings of one colour in a\n"
        "cell clear it from the whole board.";
    page.picture = [](GameObject& picture) {
        HelpPicture::Grid grid;
        grid.brickTemplate = RingsScene::kEmptyBrickTemplate;
        grid.cell = 116.0f;
        // The empty bricks go in first, at the same place and size as the cells made below, and so
        // form the background of the row.
        HelpPicture::Bricks(picture, "Cells", grid, {{1, 1, 1}}, {-80, 0});
        grid.brickTemplate = RingsScene::kCellTemplate;
        // Slots big to small per cell; the row's cells, then the waiting set apart.
        const std::vector<RingCell> row = {{{0, RingsRules::kEmpty, 1}},
                                           {{2, 0, RingsRules::kEmpty}},
                                           {{RingsRules::kEmpty, 1, RingsRules::kEmpty}}};
        // The third cell has only its middle slot taken, so this small ring fits there, and colour
        // 0 then stands in all three cells of the row.
        const RingCell waiting = {{RingsRules::kEmpty, RingsRules::kEmpty, 0}};
        const auto fill = [](GameObject& group, const std::vector<RingCell>& cells) {
            // Bounded by both the children made and the cells given, so a mismatch between the two
            // leaves some cells unfilled instead of reading past the end.
            for (int i = 0; i < group.childCount() && i < static_cast<int>(cells.size()); ++i) {
                auto* cell = group.GetChild(i).GetComponent<RingsController>();
                for (std::int32_t slot = 0; cell && slot < 3; ++slot) {
                    const std::int32_t colour =
                        cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(slot)];
                    if (colour != RingsRules::kEmpty) cell->Merge(slot, colour);
                }
            }
        };
        fill(HelpPicture::Bricks(picture, "Board", grid, {{1, 1, 1}}, {-80, 0}), row);
        fill(HelpPicture::Bricks(picture, "Next", grid, {{1}}, {195, 0}), {waiting});
    };
    return page;
}

}  // namespace

GameEntry RingsEntry() {
    GameEntry entry;
    entry.ids = {RingsScene::kGameId};
    entry.registerTemplates = [] { RingsScene::Register(); };
    entry.makeModel = [](const std::string&, const ModelSettings& settings,
                         const std::string& storedRecord) -> std::unique_ptr<GameModel> {
        RingsModel::Rules rules = RingsModel::Rules::Of(settings);
        // The record is read before the rules are moved into the model, because it needs their
        // colour count as the limit for stored colours.
        auto record = RingsModel::ReadRecord(storedRecord, rules.colorsCount);
        auto model = std::make_unique<RingsModel>(std::move(rules), std::move(record));
        // The constructor leaves the board empty and no set waiting; Begin resumes the stored game
        // or deals a new one.
        model->Begin();
        return model;
    };
    entry.helpPage = [](const std::string&) { return Page(); };
    entry.addState = [](const BaseGameController<>& controller, Json& state) {
        const auto* game = dynamic_cast<const GameController_Rings*>(&controller);
        if (!game) return;
        const NextRingController* set = game->nextRing.Get();
        // None while a drop's lines play: the dealt set is not shown yet.
        state["next"] = set ? Slots(game->Model().Next()) : Json();
        Json figures = Json::array();
        if (set) figures.push_back({{"slot", 0}, {"path", set->gameObject().Path()}});
        state["figures"] = std::move(figures);
    };
    entry.cellValue = [](const BaseGameController<>& controller, Coords cell) -> Json {
        const auto* game = dynamic_cast<const GameController_Rings*>(&controller);
        // A cell off the board answers null, while an empty cell on it answers an array of three
        // nulls.
        if (!game || !game->rings.InBounds(cell)) return Json();
        return Slots(game->Values().at(cell));
    };
    // The set itself, not the finger, is brought over the cell.
    entry.dragPoint = [](const GameObject& object) -> std::optional<Vec2> {
        // The set floats above the finger by its verticalOffset, so its own position has to be
        // reported, not the pointer's.
        const auto* set = object.GetComponent<NextRingController>();
        if (!set) return std::nullopt;
        return set->transform().position();
    };
    return entry;
}

}  // namespace brickyard
