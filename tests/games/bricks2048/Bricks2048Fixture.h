#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/BoosterPreset.h"
#include "framework/BoostersController.h"
#include "framework/EffectTemplates.h"
#include "framework/GameRoot.h"
#include "framework/Grid.h"
#include "framework/InputController.h"
#include "framework/LastChance.h"
#include "framework/NumberedBrick.h"
#include "framework/UserProgress.h"
#include "framework/support/BoardPicture.h"
#include "framework/support/BrickFixture.h"
#include "games/bricks2048/Bricks2048Scene.h"
#include "games/bricks2048/GameController_2048Bricks.h"
#include "platform/AudioBackend.h"
#include "platform/Canvas.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"

namespace brickyard::test {

// The 2048-bricks game in a game area of the app's size. Boards are pictures (rows of
// numbers, top row first, 0 for an empty cell) of the whole 5 x 7 board; a case stores
// one as the game's record and opens the game on it, so every board goes through the
// game's own resume.
class Bricks2048Fixture : public BrickFixture {
protected:
    static constexpr Vec2 kGameArea = GameRoot::kAreaSize;  // as the screen gives it
    static constexpr const char* kId = Bricks2048Scene::kGameId;

    Bricks2048Fixture() {
        audio = std::make_shared<NullAudioBackend>();
        AudioBackend::SetInstance(audio);
        EffectTemplates::Register();
        layout = Bricks2048Scene::LoadLayout();
        Bricks2048Scene::Register(layout);
        canvas = &scene->CreateGameObject("Canvas");
        canvas->rectTransform().Stretch();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        area = &scene->CreateGameObject("GameArea", canvas);
        area->rectTransform().sizeDelta = kGameArea;
    }
    ~Bricks2048Fixture() override { AudioBackend::SetInstance(nullptr); }
    void TearDown() override {
        EXPECT_EQ(quiet.Errors(), std::vector<std::string>{}) << "errors logged";
    }

    // Creates the game as the app does and runs the frame in which it starts.
    GameController_2048Bricks& Open() {
        GameObject& root = Instantiate(*Resources::LoadTemplate(Bricks2048Scene::kTemplate), area);
        root.SetName(kId);
        game = root.GetComponent<GameController_2048Bricks>();
        gameOvers = 0;
        game->GameOver.Subscribe([this] { ++gameOvers; });
        Frames(1);
        return *game;
    }
    // Opens the game on a drawn board with the falling and next numbers.
    GameController_2048Bricks& OpenOn(const Grid<int>& board, int falling, int next,
                                      int score = 0) {
        Remember(board, falling, next, score);
        return Open();
    }
    std::shared_ptr<GameState2048Bricks> Remember(const Grid<int>& board, int falling, int next,
                                                  int score = 0) {
        auto record = std::make_shared<GameState2048Bricks>();
        record->SetField(Flatten(board));
        record->SetCurrentBrick(falling);
        record->SetNextBrick(next);
        record->SetScore(score);
        UserProgress::Current().SetGameState(kId, record);
        UserProgress::Current().SaveGameState(kId);
        return record;
    }
    // The selector shows another game: the controller goes.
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
    // The numbers of the bricks on the board as shown.
    Grid<int> Numbers() const {
        Grid<int> numbers(game->bricksCount);
        for (std::int32_t x = 0; x < numbers.Width(); ++x) {
            for (std::int32_t y = 0; y < numbers.Height(); ++y) {
                const NumberedBrick* brick = game->field.at(x, y).Get();
                numbers.at(x, y) = brick ? brick->Number() : 0;
            }
        }
        return numbers;
    }
    GameState2048Bricks& State() const { return *game->gameState; }
    Json Stored() const { return Json::parse(PreferenceStore::Instance().GetString(kId)); }
    Coords Falling() const { return game->currentBrickCoords; }
    int FallingNumber() const { return game->CurrentBrick() ? game->CurrentBrick()->Number() : 0; }
    int NextNumber() const { return game->nextBrick ? game->nextBrick->Number() : 0; }

    void Advance(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }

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
    // Drops the falling brick fast and lets the turn play out.
    void Drop() {
        InputController::OnDown();
        Settle();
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
    // The selector's part after a booster was used or cancelled.
    void Disarm() { game->HighlightBoosterTarget(game->boosterType, false); }
    static int Stock(const BoosterPreset& preset) {
        return BoostersController::Instance().GetBoosterPurchaseCount(preset);
    }
    // Arms, taps the brick in the cell (or Down for Undo) and disarms.
    void UseBooster(BoosterType type, Coords target) {
        Arm(type);
        if (type == BoosterType::Undo) {
            InputController::OnDown();
        } else {
            NumberedBrick* brick = game->field.at(target).Get();
            ASSERT_NE(brick, nullptr) << "no brick at " << target;
            brick->PointerClick.Raise(*brick);
        }
        Disarm();
    }

    // The bottom rows of the board, top row first; the rows above are empty.
    static Grid<int> Bottom(std::initializer_list<std::initializer_list<int>> rows) {
        const Grid<int> picture = BoardPicture(rows);
        Grid<int> board(5, 7);
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            for (std::int32_t y = 0; y < picture.Height(); ++y) board.at(x, y) = picture.at(x, y);
        }
        return board;
    }
    // A column of an otherwise empty board, bottom first.
    static Grid<int> Column(std::int32_t x, std::initializer_list<int> numbers) {
        Grid<int> board(5, 7);
        std::int32_t y = 0;
        for (const int n : numbers) board.at(x, y++) = n;
        return board;
    }

    std::shared_ptr<NullAudioBackend> audio;
    Bricks2048Layout layout;
    GameObject* canvas = nullptr;
    GameObject* area = nullptr;
    GameController_2048Bricks* game = nullptr;
    int gameOvers = 0;
};

}  // namespace brickyard::test
