#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/BoosterPreset.h"
#include "framework/BoostersController.h"
#include "framework/Brick.h"
#include "framework/EffectTemplates.h"
#include "framework/GameRoot.h"
#include "framework/GameState.h"
#include "framework/Grid.h"
#include "framework/NumberedBrick.h"
#include "framework/UserProgress.h"
#include "framework/support/BoardPicture.h"
#include "framework/support/BrickFixture.h"
#include "games/number_lines/GameController.h"
#include "games/number_lines/NumberLinesTemplates.h"
#include "platform/AudioBackend.h"
#include "platform/Canvas.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"

namespace brickyard::test {

// A number-lines game in a game area of the app's size, on any board the case draws.
// Boards are pictures (rows of numbers, top row first); a case stores one as the game's
// record and opens the game on it, so every board goes through the game's own resume.
class LinesFixture : public BrickFixture {
protected:
    using Shape = NumberLinesTemplates::Shape;

    static constexpr Vec2 kGameArea = GameRoot::kAreaSize;  // as the screen gives it

    LinesFixture() {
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
    ~LinesFixture() override { AudioBackend::SetInstance(nullptr); }

    static const char* GameId(Shape shape) {
        return shape == Shape::Square ? "NumberLines" : "NumberLinesHex";
    }

    // The shipped layout on a board of the case's size, with cells of a readable size.
    static NumberLinesLayout Layout(Shape shape, Coords size) {
        NumberLinesLayout layout = NumberLinesTemplates::DefaultLayout(shape);
        layout.columns = size.x;
        layout.rows = size.y;
        const float rows = static_cast<float>(size.y) + (shape == Shape::Hexagonal ? 0.5f : 0.0f);
        layout.fieldSize = {60.0f * static_cast<float>(size.x), 60.0f * rows};
        return layout;
    }

    // Creates the game from its template, named as the app names it, and runs the frame
    // in which it starts.
    GameController& Open(Shape shape, const NumberLinesLayout& layout) {
        NumberLinesTemplates::Register(shape, layout);
        return OpenRegistered(shape);
    }
    GameController& OpenRegistered(Shape shape) {
        const Template* source = Resources::LoadTemplate(NumberLinesTemplates::TemplateName(shape));
        GameObject& root = Instantiate(*source, area);
        root.SetName(GameId(shape));
        game = root.GetComponent<GameController>();
        Frames(1);
        return *game;
    }
    // Opens the game on a drawn board with the given previews (and score).
    GameController& OpenOn(Shape shape, const Grid<int>& board, std::vector<int> previews,
                           int score = 0) {
        Remember(shape, board, std::move(previews), score);
        return Open(shape, Layout(shape, board.Size()));
    }
    // The game's record as an earlier showing of the game left it: cached and stored.
    std::shared_ptr<GameState> Remember(Shape shape, const Grid<int>& board,
                                        std::vector<int> previews, int score = 0) {
        auto record = std::make_shared<GameState>();
        record->SetField(Flatten(board));
        record->SetNextBricks(previews);
        record->SetScore(score);
        UserProgress::Current().SetGameState(GameId(shape), record);
        UserProgress::Current().SaveGameState(GameId(shape));
        return record;
    }
    // Closes the shown game, as the selector does when it shows another.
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
    std::vector<int> Previews() const {
        std::vector<int> numbers;
        for (const auto& preview : game->nextBricks)
            numbers.push_back(preview ? preview->Number() : 0);
        return numbers;
    }
    static int Count(const Grid<int>& board, int number) {
        int count = 0;
        for (std::int32_t x = 0; x < board.Width(); ++x) {
            for (std::int32_t y = 0; y < board.Height(); ++y)
                count += board.at(x, y) == number ? 1 : 0;
        }
        return count;
    }
    // The numbered bricks on screen over the board, walking ones included.
    int BricksOnScreen() const {
        int count = 0;
        for (const auto& child : game->fieldTransform->gameObject().Children()) {
            const GameObject* object = child.Get();
            const auto* brick = object ? object->GetComponent<NumberedBrick>() : nullptr;
            count += brick && !brick->IsDestroyed() ? 1 : 0;
        }
        return count;
    }
    // The board as the stored text has it.
    std::vector<std::int32_t> StoredField() const {
        auto stored = Json::parse(PreferenceStore::Instance().GetString(game->name()));
        return stored.at("field").get<std::vector<std::int32_t>>();
    }
    bool StoredGameOver() const {
        auto stored = Json::parse(PreferenceStore::Instance().GetString(game->name()));
        return stored.at("isGameOver").get<bool>();
    }

    // The empty-cell markers are the board's first children, made in scan order.
    Brick& Marker(Coords c) const {
        GameObject& object =
            game->fieldTransform->gameObject().GetChild(c.x * game->bricksCount.y + c.y);
        return *object.GetComponent<Brick>();
    }
    // A tap on the brick in a cell, or on the cell's marker when it is empty.
    void Tap(Coords c) {
        if (NumberedBrick* brick = game->field.at(c).Get()) {
            brick->PointerClick.Raise(*brick);
        } else {
            Brick& marker = Marker(c);
            marker.PointerClick.Raise(marker);
        }
    }
    void Move(Coords from, Coords to) {
        Tap(from);
        Tap(to);
    }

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

    std::shared_ptr<NullAudioBackend> audio;
    GameObject* canvas = nullptr;
    GameObject* area = nullptr;
    GameController* game = nullptr;
};

}  // namespace brickyard::test
