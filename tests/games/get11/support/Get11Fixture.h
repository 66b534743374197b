#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/BoosterPreset.h"
#include "framework/BoostersController.h"
#include "framework/EffectTemplates.h"
#include "framework/GameRoot.h"
#include "framework/GameState.h"
#include "framework/Grid.h"
#include "framework/NumberedBrick.h"
#include "framework/UserProgress.h"
#include "framework/support/BoardPicture.h"
#include "framework/support/BrickFixture.h"
#include "games/get11/GameController_Get11.h"
#include "games/get11/Get11Scene.h"
#include "platform/AudioBackend.h"
#include "platform/Canvas.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"

namespace brickyard::test {

// A Get-11 game in a game area of the app's size, on any board the case draws. Boards
// are pictures (rows of numbers, top row first); a case stores one as the game's record
// and opens the game on it, so every board goes through the game's own resume.
class Get11Fixture : public BrickFixture {
protected:
    static constexpr Vec2 kGameArea = GameRoot::kAreaSize;  // as the screen gives it
    static constexpr const char* kId = Get11Scene::kGameId;

    Get11Fixture() {
        audio = std::make_shared<NullAudioBackend>();
        AudioBackend::SetInstance(audio);
        EffectTemplates::Register();
        canvas = &scene->CreateGameObject("Canvas");
        canvas->rectTransform().Stretch();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        area = &scene->CreateGameObject("GameArea", canvas);
        area->rectTransform().sizeDelta = kGameArea;
    }
    ~Get11Fixture() override { AudioBackend::SetInstance(nullptr); }

    // The shipped values on a board of the case's size.
    static Get11Layout Layout(Coords size, float coinProbability = 0.0f) {
        Get11Layout layout;
        layout.columns = size.x;
        layout.rows = size.y;
        layout.cellSize = 100.0f;
        layout.coinProbability = coinProbability;
        return layout;
    }

    // Creates the game from its template, named as the app names it, and runs the frame
    // in which it starts.
    GameController_Get11& Open(const Get11Layout& layout) {
        Get11Scene::Register(layout);
        const Template* source = Resources::LoadTemplate(Get11Scene::kTemplate);
        GameObject& root = Instantiate(*source, area);
        root.SetName(kId);
        game = root.GetComponent<GameController_Get11>();
        game->GameOver.Subscribe([this] { ++gameOvers; });
        Frames(1);
        return *game;
    }
    GameController_Get11& OpenOn(const Grid<int>& board, int score = 0,
                                 float coinProbability = 0.0f) {
        Remember(board, score);
        return Open(Layout(board.Size(), coinProbability));
    }
    // The game's record as an earlier showing of the game left it: cached and stored.
    std::shared_ptr<GameState> Remember(const Grid<int>& board, int score = 0) {
        auto record = std::make_shared<GameState>();
        record->SetField(Flatten(board));
        record->SetScore(score);
        UserProgress::Current().SetGameState(kId, record);
        UserProgress::Current().SaveGameState(kId);
        return record;
    }
    void Close() {
        if (game) DestroyImmediate(game->gameObject());
        game = nullptr;
        Frames(1);
    }

    static std::vector<std::int32_t> Flatten(const Grid<int>& board) {
        std::vector<std::int32_t> stored;
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) stored.push_back(board.at(x, y));
        }
        return stored;
    }

    // The board as the game's model holds it: the end of the step that plays, if one does.
    Grid<int> Numbers() const { return game->Numbers(); }
    // The board as the screen shows it now: the numbers of the bricks the board holds.
    Grid<int> Shown() const {
        Grid<int> shown(game->bricksCount);
        for (std::int32_t x = 0; x < shown.Width(); ++x) {
            for (std::int32_t y = 0; y < shown.Height(); ++y) {
                const NumberedBrick* brick = game->field.at(x, y).Get();
                shown.at(x, y) = brick ? brick->Number() : 0;
            }
        }
        return shown;
    }
    // The stored board and mark, as the stored text has them.
    Json Stored() const { return Json::parse(PreferenceStore::Instance().GetString(kId)); }
    std::vector<std::int32_t> StoredField() const {
        return Stored().at("field").get<std::vector<std::int32_t>>();
    }

    // The numbered bricks on screen over the board, sliding and vanishing ones included.
    int BricksOnScreen() const {
        int count = 0;
        for (const auto& child : game->fieldTransform->gameObject().Children()) {
            const GameObject* object = child.Get();
            const auto* brick = object ? object->GetComponent<NumberedBrick>() : nullptr;
            count += brick && !brick->IsDestroyed() ? 1 : 0;
        }
        return count;
    }

    // A tap on the brick in a cell, as the pointer delivers it.
    void Tap(Coords c) {
        NumberedBrick* brick = game->field.at(c).Get();
        ASSERT_NE(brick, nullptr) << "no brick at (" << c.x << ", " << c.y << ")";
        brick->PointerClick.Raise(*brick);
    }
    void TapBrick(NumberedBrick& brick) { brick.PointerClick.Raise(brick); }

    // Runs frames until no timed step is pending; the number of frames it took.
    int Settle(int maxFrames = 3000) {
        int frames = 0;
        while (scene->PendingRoutineCount() > 0 && frames < maxFrames) {
            Frames(1);
            ++frames;
        }
        Frames(1);  // the end-of-frame destruction of what the last step let go
        return frames;
    }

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
    // The selector's part after a booster was used.
    void Disarm() { game->HighlightBoosterTarget(game->boosterType, false); }
    static int Stock(const BoosterPreset& preset) {
        return BoostersController::Instance().GetBoosterPurchaseCount(preset);
    }

    static int Count(const Grid<int>& board, int number) {
        int count = 0;
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y)
                count += board.at(x, y) == number ? 1 : 0;
        }
        return count;
    }
    static bool InRange(const Grid<int>& board, int low, int high) {
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y) {
                if (board.at(x, y) < low || board.at(x, y) > high) return false;
            }
        }
        return true;
    }

    std::shared_ptr<NullAudioBackend> audio;
    GameObject* canvas = nullptr;
    GameObject* area = nullptr;
    GameController_Get11* game = nullptr;
    int gameOvers = 0;
};

}  // namespace brickyard::test
