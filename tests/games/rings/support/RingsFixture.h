#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/BoosterPreset.h"
#include "framework/BoostersController.h"
#include "framework/EffectTemplates.h"
#include "framework/StoredRecord.h"
#include "framework/ThemeController.h"
#include "framework/UserProgress.h"
#include "framework/support/ProgressFixture.h"
#include "games/rings/GameController_Rings.h"
#include "games/rings/RingsScene.h"
#include "games/rings/support/RingsPicture.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "support/UiFixture.h"

namespace brickyard::test {

// A fresh process with the rings game composed from its authored values, on a screen
// whose event system dispatches at once. Boards are drawn with RingsPicture.
class RingsFixture : public FreshProgress, public UiFixture {
protected:
    RingsFixture() {
        layout = RingsScene::LoadLayout();
        RingsScene::Register(layout);
        EffectTemplates::Register();
    }
    ~RingsFixture() override {
        scene.reset();
        Resources::ClearTemplates();
    }
    // A case that expects an error line takes it out of the capture itself.
    void TearDown() override {
        EXPECT_EQ(quiet.Errors(), std::vector<std::string>{}) << "errors logged";
    }

    // Creates the game as the selector does and lets it start.
    GameController_Rings& StartGame() {
        GameObject& root = Instantiate(*Resources::LoadTemplate(RingsScene::kTemplate), nullptr);
        root.SetName(RingsScene::kGameId);
        game = root.GetComponent<GameController_Rings>();
        gameOvers = 0;
        game->GameOver.Subscribe([this] { ++gameOvers; });
        Frames(1);
        return *game;
    }
    // The selector shows another game, or the process ends: the controller goes.
    void CloseGame() {
        DestroyImmediate(game->gameObject());
        game = nullptr;
        Frames(1);
    }
    // Ends the process mid-whatever and starts the game again in a new one.
    GameController_Rings& RestartProcess() {
        CloseGame();
        Restart();
        return StartGame();
    }

    GameStateRings& State() const { return *game->gameState; }
    RingValues Board() const { return game->Values(); }
    RingsController& At(Coords c) const { return *game->rings.at(c); }

    // Puts the picture's rings in place without any of the game's reactions, and stores it.
    void SetBoard(const RingValues& picture) {
        game->Model().Arrange(picture, game->Model().Next());
        game->ShowModel();
        game->SaveGame();
        Frames(1);  // the holder starts and takes its home position
    }
    // Replaces the waiting set by one of our choosing, and stores it.
    void Deal(const std::string& slots) {
        game->Model().Arrange(game->Model().Board(), Cell(slots));
        game->ShowModel();
        game->SaveGame();
        Frames(1);  // the holder starts and takes its home position
    }
    RingCell Waiting() const {
        const NextRingController* set = game->nextRing.Get();
        return set ? set->States() : RingsRules::kEmptyCell;
    }
    // The same as a stored record writes it.
    std::vector<std::int32_t> WaitingSlots() const {
        const RingCell set = Waiting();
        return {set.begin(), set.end()};
    }

    // The world point of a cell's centre.
    Vec2 CellWorld(Coords cell) const {
        const RectTransform& field = *game->fieldTransform;
        return field.LocalToWorld().Apply(
            field.RectMin() +
            game->GetBrickPosition({static_cast<float>(cell.x), static_cast<float>(cell.y)}));
    }
    // Carries the waiting set with the finger until the set itself is over the cell, and
    // lets go there.
    void DropOn(Coords cell) {
        NextRingController& set = *game->nextRing;
        Vec2 finger = set.transform().position();
        Down(finger);
        finger += Vec2{0, 300};  // well past the drag threshold
        MoveTo(finger);
        finger += CellWorld(cell) - set.transform().position();
        MoveTo(finger);
        Up(finger);
        Frames(1);
    }

    // Arms a booster as the selector does, with one of its kind owned, taps the target and
    // disarms it; the success the inventory was told. `left` gets the count afterwards.
    bool UseBooster(BoosterType type, Component* target, std::int32_t* left = nullptr) {
        auto preset = std::make_shared<BoosterPreset>();
        preset->name = "Test" + std::to_string(static_cast<int>(type));
        preset->Type = type;
        BoostersController& boosters = BoostersController::Instance();
        boosters.OnBoosterPurchased(*preset);
        boosters.SetCurrentBooster(preset);
        bool succeeded = false;
        const Subscription listening = boosters.BoosterProceeded.Subscribe(
            [&](const BoosterPreset&, bool success) { succeeded = success; });
        game->HighlightBoosterTarget(type, true);
        game->OnHighlightedTargetClick(target);
        game->HighlightBoosterTarget(type, false);
        boosters.BoosterProceeded.Unsubscribe(listening);
        if (left) *left = boosters.GetBoosterPurchaseCount(*preset);
        return succeeded;
    }

    // Waiting-set holders alive in the scene (one, or none between a drop and the deal).
    int SetsShown() const {
        int count = 0;
        for (const auto& child : game->nextRingParent->gameObject().Children()) {
            if (child && child->GetComponent<NextRingController>()) ++count;
        }
        return count;
    }

    std::string Stored() const { return StoredRecord::TextOf(Store().Get(RingsScene::kGameId)); }
    Json StoredJson() const { return Json::parse(Stored()); }

    RingsLayout layout;
    GameController_Rings* game = nullptr;
    int gameOvers = 0;
};

}  // namespace brickyard::test
