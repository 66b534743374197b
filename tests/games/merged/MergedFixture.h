#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/BoosterPreset.h"
#include "framework/BoostersController.h"
#include "framework/EffectTemplates.h"
#include "framework/GameState.h"
#include "framework/Grid.h"
#include "framework/NumberedBrick.h"
#include "framework/UserProgress.h"
#include "framework/support/BoardPicture.h"
#include "framework/support/ProgressFixture.h"
#include "games/merged/GameController_Merged.h"
#include "games/merged/MergedBrick.h"
#include "games/merged/MergedScene.h"
#include "games/merged/NextBrickController.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "support/UiFixture.h"

namespace brickyard::test {

// A fresh process with the merged game composed from its authored layout, on a screen
// whose event system dispatches at once. Boards are pictures (rows of numbers, top row
// first, 0 for an empty cell); a case stores one as the game's record and opens the game
// on it, so every board goes through the game's own resume.
class MergedFixture : public FreshProgress, public UiFixture {
protected:
    MergedFixture() {
        layout = MergedScene::LoadLayout();
        MergedScene::Register(layout);
        EffectTemplates::Register();
    }
    ~MergedFixture() override {
        scene.reset();
        Resources::ClearTemplates();
    }
    // A case that expects an error line takes it out of the capture itself.
    void TearDown() override {
        EXPECT_EQ(quiet.Errors(), std::vector<std::string>{}) << "errors logged";
    }

    static constexpr const char* kId = MergedScene::kGameId;

    // Creates the game as the selector does and lets it start.
    GameController_Merged& Start() {
        GameObject& root = Instantiate(*Resources::LoadTemplate(MergedScene::kTemplate), nullptr);
        root.SetName(kId);
        game = root.GetComponent<GameController_Merged>();
        gameOvers = 0;
        game->GameOver.Subscribe([this] { ++gameOvers; });
        Frames(1);
        return *game;
    }
    // The game's record as an earlier showing left it, stored; then the game opens on it.
    GameController_Merged& Open(const Grid<int>& board, std::vector<int> next, int score = 0,
                                int topScore = 0) {
        Remember(board, std::move(next), score, topScore);
        return Start();
    }
    void Remember(const Grid<int>& board, std::vector<int> next, int score = 0, int topScore = 0) {
        auto record = std::make_shared<GameState>();
        record->SetScore(topScore);
        record->SetScore(score);
        record->SetField(Flatten(board));
        record->SetNextBricks(next);
        UserProgress::Current().SetGameState(kId, record);
        UserProgress::Current().SaveGameState(kId);
    }
    // The selector shows another game (or the process ends): the controller goes.
    void Close() {
        DestroyImmediate(game->gameObject());
        game = nullptr;
        Frames(1);
    }
    // A new process on the same stored data.
    void Relaunch() {
        Close();
        Restart();
    }

    static std::vector<std::int32_t> Flatten(const Grid<int>& board) {
        std::vector<std::int32_t> stored;
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) stored.push_back(board.at(x, y));
        }
        return stored;
    }
    Grid<int> Board() const {
        const auto& numbers = game->Numbers();
        Grid<int> board(numbers.Size());
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) board.at(x, y) = numbers.at(x, y);
        }
        return board;
    }
    std::vector<int> Group() const {
        const auto numbers = game->NextNumbers();
        return {numbers.begin(), numbers.end()};
    }
    NextBrickController& Area() const { return *game->nextBrickController; }
    GameState& State() const { return *game->gameState; }
    Json Stored() const { return Json::parse(PreferenceStore::Instance().GetString(kId)); }
    std::vector<int> StoredField() const { return Stored().at("field").get<std::vector<int>>(); }
    std::vector<int> StoredGroup() const {
        return Stored().at("nextBricks").get<std::vector<int>>();
    }

    // Runs frames until no timed step is pending; the frames it took.
    int Settle(int maxFrames = 3000) {
        int frames = 0;
        while (scene->PendingRoutineCount() > 0 && frames < maxFrames) {
            Frames(1);
            ++frames;
        }
        Frames(1);  // the end-of-frame destruction of what the last step let go
        return frames;
    }

    // The world point of a cell's centre.
    Vec2 CellWorld(Coords cell) const {
        const RectTransform& field = *game->fieldTransform;
        const Vec2 local = field.RectMin() + game->GetBrickPosition({static_cast<float>(cell.x),
                                                                     static_cast<float>(cell.y)});
        return field.LocalToWorld().Apply(local);
    }
    Vec2 FirstBrickWorld() const { return Area().bricks.front()->rectTransform().position(); }

    // The release of a drag without the moves before it: the finger let go where the
    // carried group's first brick floats over the cell.
    void DropFirstOn(Coords cell) {
        const Vec2 lift = game->FirstBrickAt({0, 0});
        PointerEventData release;
        release.position = CellWorld(cell) - lift;
        Area().OnPointerUp(release);
    }
    // A real drag with the finger: picked up at home, carried until the first brick is
    // over the cell, let go there.
    void DragFirstTo(Coords cell) {
        const Vec2 finger = FirstBrickWorld();
        Down(finger);
        MoveTo(finger + Vec2{0, 40});  // past the drag threshold
        Advance(0.15);                 // lifted above the finger, at full scale
        Vec2 at = finger + Vec2{0, 40};
        for (int i = 0; i < 2; ++i) {
            at += CellWorld(cell) - FirstBrickWorld();
            MoveTo(at);
            Frames(1);
        }
        Up(at);
    }
    // A tap on the middle of the waiting area.
    void TapGroup() { Tap(Area().areaRect().position()); }

    // Arms a booster of the kind with `count` in stock, as the selector does.
    std::shared_ptr<BoosterPreset> Arm(BoosterType type, int count = 1) {
        auto preset = std::make_shared<BoosterPreset>();
        preset->name = "Booster" + std::to_string(static_cast<int>(type));
        preset->Type = type;
        BoostersController& boosters = BoostersController::Instance();
        for (int i = 0; i < count; ++i)
            UserProgress::Current().OnItemPurchased(boosters.ItemName(*preset));
        boosters.SetCurrentBooster(preset);
        game->HighlightBoosterTarget(type, true);
        return preset;
    }
    // The selector's part after a booster was used or cancelled.
    void Disarm() { game->HighlightBoosterTarget(game->boosterType, false); }
    static int Stock(const BoosterPreset& preset) {
        return BoostersController::Instance().GetBoosterPurchaseCount(preset);
    }

    MergedLayout layout;
    GameController_Merged* game = nullptr;
    int gameOvers = 0;
};

}  // namespace brickyard::test
