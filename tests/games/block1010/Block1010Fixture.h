#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/BoostersController.h"
#include "framework/EffectTemplates.h"
#include "framework/FigureController.h"
#include "framework/Grid.h"
#include "framework/NumberedBrick.h"
#include "framework/UserProgress.h"
#include "framework/support/BoardPicture.h"
#include "framework/support/ProgressFixture.h"
#include "games/block1010/Block1010Scene.h"
#include "games/block1010/GameController1010.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "support/UiFixture.h"

namespace brickyard::test {

// Shapes of the table, by name.
enum Shape : std::int32_t {
    kSingle = 0,
    kBar2 = 1,
    kBar3 = 2,
    kBar4 = 3,
    kCorner = 4,
    kSquare = 5,
    kJ = 6,
    kL = 7,
    kS = 8,
    kZ = 9,
    kT = 10,
};

// A board picture from rows of characters, top row first: '.' for an empty cell, a
// digit for a brick of that colour ('0' for colour 0, which reads back as -1).
inline Grid<int> Picture(std::initializer_list<std::string> rows) {
    const auto height = static_cast<std::int32_t>(rows.size());
    const auto width = static_cast<std::int32_t>(rows.begin()->size());
    Grid<int> board(width, height);
    std::int32_t y = height - 1;
    for (const std::string& row : rows) {
        for (std::int32_t x = 0; x < width; ++x) {
            const char c = row.at(static_cast<std::size_t>(x));
            board.at(x, y) = c == '.' ? 0 : c == '0' ? -1 : c - '0';
        }
        --y;
    }
    return board;
}

// A fresh process with the 1010 game composed from its authored layout, on a screen
// whose event system dispatches at once. Boards are drawn as pictures: 0 for an empty
// cell, n for a brick of colour n, -1 for a brick of colour 0.
class Block1010Fixture : public FreshProgress, public UiFixture {
protected:
    Block1010Fixture() {
        layout = Block1010Scene::LoadLayout();
        Block1010Scene::Register(layout);
        EffectTemplates::Register();
    }
    ~Block1010Fixture() override {
        scene.reset();
        Resources::ClearTemplates();
    }
    // A case that expects an error line takes it out of the capture itself.
    void TearDown() override {
        EXPECT_EQ(quiet.Errors(), std::vector<std::string>{}) << "errors logged";
    }

    // Creates the game as the selector does and lets it start.
    GameController1010& StartGame() {
        GameObject& root =
            Instantiate(*Resources::LoadTemplate(Block1010Scene::kTemplate), nullptr);
        root.SetName(Block1010Scene::kGameId);
        game = root.GetComponent<GameController1010>();
        GameOverCount = 0;
        game->GameOver.Subscribe([this] { ++GameOverCount; });
        Frames(1);
        return *game;
    }
    // The selector shows another game (or the scene reloads): the controller goes.
    void CloseGame() {
        DestroyImmediate(game->gameObject());
        game = nullptr;
        Frames(1);
    }

    GameState1010& State() const { return *game->gameState; }
    FigureController& Slot(int i) const {
        return *game->figureControllers.at(static_cast<std::size_t>(i));
    }
    int SlotCount() const { return static_cast<int>(game->figureControllers.size()); }

    // Replaces the board by the picture and shows it, as a stored game would resume.
    void SetBoard(const Grid<int>& picture) {
        game->Model().Put(picture, game->Model().figures());
        game->ShowPosition();
        game->SaveGame();
    }
    // The board as a picture, in the same terms.
    Grid<int> Board() const {
        Grid<int> board(game->field.Width(), game->field.Height());
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) {
                if (const NumberedBrick* brick = game->field.at(x, y).Get()) {
                    board.at(x, y) = brick->ColorIndex() == 0 ? -1 : brick->ColorIndex();
                }
            }
        }
        return board;
    }
    int BrickCount() const {
        int count = 0;
        for (std::int32_t x = 0; x < game->field.Width(); ++x) {
            for (std::int32_t y = 0; y < game->field.Height(); ++y)
                count += game->field.at(x, y) ? 1 : 0;
        }
        return count;
    }
    // Brick objects under the board rectangle that are still alive.
    int BrickObjectsOnBoard() const {
        int count = 0;
        for (const auto& child : game->fieldTransform->gameObject().Children()) {
            if (child && child->GetComponent<NumberedBrick>()) ++count;
        }
        return count;
    }

    // Puts a figure of our choosing into a slot, as a deal would, and stores it.
    void Deal(int i, std::int32_t shape, float rotation = 0, std::int32_t colour = 2) {
        PutFigure(i, {shape, rotation, colour});
    }
    // Leaves a slot used up.
    void Use(int i) {
        PutFigure(i, {-1, game->FigureRotations().at(static_cast<std::size_t>(i)), 0});
    }
    void PutFigure(int i, Block1010Model::Figure figure) {
        std::vector<Block1010Model::Figure> figures = game->Model().figures();
        figures.at(static_cast<std::size_t>(i)) = figure;
        game->Model().Put(game->Model().board(), figures);
        game->ShowPosition();
        game->SaveGame();
    }

    void ExpectSlotHome(int i) const {
        const FigureController& slot = Slot(i);
        EXPECT_EQ(slot.slotRect().anchoredPosition, slot.cachedPosition()) << "slot " << i;
        EXPECT_EQ(slot.slotRect().localScale, slot.cachedScale()) << "slot " << i;
    }

    // The world point of a cell's centre.
    Vec2 CellWorld(Coords cell) const {
        const RectTransform& field = *game->fieldTransform;
        const Vec2 local = field.RectMin() + game->GetBrickPosition({static_cast<float>(cell.x),
                                                                     static_cast<float>(cell.y)});
        return field.LocalToWorld().Apply(local);
    }
    // The lower-left corner of the figure's bricks in world units.
    static Vec2 FigureMin(const FigureController& slot) {
        Vec2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        for (const auto& brick : slot.bricks) {
            const Vec2 p = brick->rectTransform().position();
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        }
        return min;
    }

    // Drags a slot's figure with the finger so that the lower-left corner of its bounding
    // box ends over the cell, and lets go there.
    void DropOn(int i, Coords cell) {
        FigureController& slot = Slot(i);
        const Vec2 finger = slot.slotRect().position();
        Down(finger);
        Advance(0.1);  // lifted above the finger, at full scale
        const Vec2 to = finger + (CellWorld(cell) - FigureMin(slot));
        MoveTo(finger + Vec2{0, 300});  // well past the drag threshold, however near the cell
        MoveTo(to);
        Frames(1);
        Up(to);
    }

    // Arms a booster as the selector does, taps the target and disarms it; the success
    // the inventory was told.
    bool UseBooster(BoosterType type, Component* target) {
        auto preset = std::make_shared<BoosterPreset>();
        preset->name = "Test";
        preset->Type = type;
        BoostersController& boosters = BoostersController::Instance();
        boosters.SetCurrentBooster(preset);
        bool succeeded = false;
        const Subscription listening = boosters.BoosterProceeded.Subscribe(
            [&](const BoosterPreset&, bool success) { succeeded = success; });
        game->HighlightBoosterTarget(type, true);
        game->OnHighlightedTargetClick(target);
        game->HighlightBoosterTarget(type, false);
        boosters.BoosterProceeded.Unsubscribe(listening);
        return succeeded;
    }

    Block1010Layout layout;
    GameController1010* game = nullptr;
    int GameOverCount = 0;
};

}  // namespace brickyard::test
