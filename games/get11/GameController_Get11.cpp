#include "games/get11/GameController_Get11.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/SoundCollection.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "games/get11/Get11Range.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

// ---- creation ----

void GameController_Get11::Start() {
    field = BrickField(bricksCount);
    TakeGameState(Get11Range::Of(bricksCount));
    StartGame();
}

NumberedBrick& GameController_Get11::SpawnBrick(Coords coords, std::int32_t number) {
    auto& brick = Instantiate<NumberedBrick>(Required(brickPrefab, "brick template"),
                                             &fieldTransform->gameObject());
    PlaceInCell(brick.rectTransform(), coords);
    brick.SetNumber(number);
    brick.SetColorIndex(GetColorIndex(number));
    field.at(coords) = brick;
    brick.PointerClick.Subscribe(
        [this](Brick& tapped) { OnClick(static_cast<NumberedBrick&>(tapped)); }, *this);
    return brick;
}

std::int32_t GameController_Get11::GetRandomNumber() const {
    const std::int32_t max = Get11Rules::NewNumberMax(Get11Rules::Highest(Numbers()));
    return Random::Range(1, max + 1);
}

// ---- starting, resuming, saving ----

void GameController_Get11::StartGame() {
    ResetBoard();
    if (LoadGame()) return;
    gameState->SetScore(0);
    gameState->SetIsGameOver(false);
    SpawnStartingBricks();
    SetStartBoosters();
    SaveGame();
}

void GameController_Get11::ResetBoard() {
    // Timed steps of a turn that was cut short must not reach the new board, nor leave it
    // deaf to taps.
    ForgetPendingSteps();
    isAnimating = false;
    isMerging = false;
    // Bricks playing their destroy animation go too.
    ClearBoardBricks();
}

bool GameController_Get11::LoadGame() {
    if (!gameState || gameState->IsGameOver()) return false;
    const std::vector<std::int32_t> stored = gameState->GetField();
    if (stored.empty()) return false;
    if (stored.size() !=
        static_cast<std::size_t>(bricksCount.x) * static_cast<std::size_t>(bricksCount.y)) {
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), name(),
                                      "its board has " + std::to_string(stored.size()) + " cells");
        return false;
    }
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            const std::int32_t number = stored[static_cast<std::size_t>(x * bricksCount.y + y)];
            if (number >= 1) SpawnBrick({x, y}, number);
        }
    }
    // A board stored between a booster's action and its refill (or written by hand) has
    // holes; left so, it could neither go on nor end.
    if (HasEmptyCell()) {
        isAnimating = true;
        SettleBoard();
    } else {
        // The turn that left no merge may have been cut short while its bricks landed,
        // before its game-over test.
        CheckGameOver();
    }
    return true;
}

void GameController_Get11::SpawnStartingBricks() {
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) SpawnBrick({x, y}, GetRandomNumber());
    }
}

void GameController_Get11::SaveGame() {
    const Get11Rules::Board numbers = Numbers();
    std::vector<std::int32_t> stored;
    stored.reserve(static_cast<std::size_t>(numbers.Width()) *
                   static_cast<std::size_t>(numbers.Height()));
    for (std::int32_t x = 0; x < numbers.Width(); ++x) {
        for (std::int32_t y = 0; y < numbers.Height(); ++y) stored.push_back(numbers.at(x, y));
    }
    gameState->SetField(stored);
    UserProgress::Current().SaveGameState(name());
}

// ---- a turn ----

void GameController_Get11::OnClick(NumberedBrick& brick) {
    if (isBoosterSelected) {
        // A booster waits for a still board: its effect would cut into the running turn,
        // and an ignored tap leaves it armed and unused.
        if (!isAnimating) OnHighlightedTargetClick(&brick);
        return;
    }
    if (isAnimating) return;
    std::optional<Coords> cell;
    for (std::int32_t x = 0; x < bricksCount.x && !cell; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y && !cell; ++y) {
            if (field.at(x, y) == &brick) cell = Coords{x, y};
        }
    }
    if (!cell) return;
    isMerging = true;
    Merge(*cell, [this] { SpawnNewBricks([this] { CheckGameOver(); }); });
}

void GameController_Get11::Merge(Coords toMerge, Callback onComplete) {
    isAnimating = true;
    const Get11Rules::Board board = Numbers();
    const std::vector<Coords> group = Get11Rules::Group(board, toMerge, Neighbours());
    if (group.size() < 2) {
        isAnimating = false;
        isMerging = false;
        if (onComplete) onComplete();
        return;
    }
    if (isMerging) {
        SaveGameState();
        isMerging = false;
    }
    const std::vector<std::vector<Coords>> routes =
        Get11Rules::MergePaths(board, group, Neighbours());
    std::vector<BrickPath> paths;
    paths.reserve(routes.size());
    for (std::size_t i = 0; i < routes.size(); ++i)
        paths.push_back({field.at(group[i + 1]), routes[i]});
    for (std::size_t i = 1; i < group.size(); ++i) field.at(group[i]) = nullptr;
    Ref<NumberedBrick> target = field.at(toMerge);
    AnimateMerge(std::move(paths), [this, target, onComplete = std::move(onComplete)] {
        FinishMerge(target, onComplete);
    });
}

void GameController_Get11::FinishMerge(Ref<NumberedBrick> target, Callback onComplete) {
    auto afterFall = [this, onComplete = std::move(onComplete)](const std::vector<Coords>&) {
        isAnimating = false;
        isMerging = false;
        if (onComplete) onComplete();
    };
    NumberedBrick* brick = target.Get();
    if (!brick) {
        // Nothing is left to raise; the board still settles and the turn ends.
        Normalize(afterFall);
        return;
    }
    soundCollection->GetSfx(SoundId::Merging)->Play();
    const std::int32_t number = Get11Rules::MergedNumber(brick->Number());
    brick->SetNumber(number);
    brick->SetColorIndex(GetColorIndex(number));
    brick->transform().SetAsLastSibling();
    brick->DoMergingAnimation(Later([this, target, afterFall] {
        const NumberedBrick* merged = target.Get();
        TryWinCoin(merged ? &merged->transform() : nullptr);
        Normalize(afterFall);
    }));
    gameState->SetScore(Get11Rules::ScoreAfter(gameState->Score(), number));
    // The score is stored with the board that earned it, holes and all: a turn cut short
    // here (a flip, a crash) resumes by falling and refilling, and cannot merge again.
    SaveGame();
}

void GameController_Get11::Normalize(std::function<void(std::vector<Coords>)> onComplete) {
    const std::vector<Get11Rules::Fall> falls = Get11Rules::Falls(Numbers());
    if (falls.empty()) {
        if (onComplete) onComplete({});
        return;
    }
    // The board takes every fall before the first glide starts, as a glide no longer than
    // a frame lands inside the call that starts it.
    std::vector<Coords> fallen;
    std::vector<Ref<NumberedBrick>> bricks;
    for (const Get11Rules::Fall& fall : falls) {
        bricks.push_back(field.at(fall.from));
        field.at(fall.to) = field.at(fall.from);
        field.at(fall.from) = nullptr;
        fallen.push_back(fall.to);
    }
    // Only the first brick's landing continues: all glide for the same time.
    Callback landed = Later([fallen = std::move(fallen), onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(fallen);
    });
    for (std::size_t i = 0; i < falls.size(); ++i) {
        bricks[i]->DoLocalMove(CellPosition(falls[i].to),
                               Later([brick = bricks[i], landed = std::exchange(landed, {})] {
                                   if (NumberedBrick* b = brick.Get())
                                       b->DoLandingAnimation(landed);
                               }));
    }
}

void GameController_Get11::SpawnNewBricks(Callback onComplete) {
    isAnimating = true;
    const std::vector<Coords> empty = Get11Rules::EmptyCells(Numbers());
    if (empty.empty()) {
        isAnimating = false;
        // Stored before the game-over test, whose lost mark goes with this board.
        SaveGame();
        if (onComplete) onComplete();
        return;
    }
    // The lowest new bricks start one row above the top row, the rest keep their places
    // relative to them, and all glide for the same time, so they land together.
    const std::int32_t lift = bricksCount.y - empty.front().y;
    Callback landed = Later([this, onComplete = std::move(onComplete)] {
        isAnimating = false;
        if (onComplete) onComplete();
    });
    for (const Coords cell : empty) {
        NumberedBrick& brick = SpawnBrick(cell, GetRandomNumber());
        brick.rectTransform().anchoredPosition = CellPosition({cell.x, cell.y + lift});
        Ref<NumberedBrick> ref = brick;
        brick.DoLocalMove(CellPosition(cell), Later([ref, landed = std::exchange(landed, {})] {
                              if (NumberedBrick* b = ref.Get()) b->DoLandingAnimation(landed);
                          }));
    }
    SaveGame();
}

void GameController_Get11::CheckGameOver() {
    if (Get11Rules::HasMerge(Numbers(), Neighbours())) return;
    isAnimating = true;
    gameState->SetIsGameOver(true);
    UserProgress::Current().SaveGameState(name());
    OnGameOver();
}

// ---- boosters and last chance ----

void GameController_Get11::HighlightField(bool active) {
    if (RectTransform* parent = fieldTransform->parent())
        SetSortingOrder(parent->gameObject(), active);
}

void GameController_Get11::HighlightBricks(bool active) {
    HighlightField(active);
}

void GameController_Get11::OnBoostersComplete() {
    isAnimating = true;
    SaveGame();
    if (IsBoosterEffectPending()) return;
    SettleBoard();
}

void GameController_Get11::SettleBoard() {
    Normalize([this](const std::vector<Coords>&) {
        SpawnNewBricks([this] {
            const ProgressBatch batch;  // the board and its lost mark in one write
            SaveGame();
            CheckGameOver();
        });
    });
}

void GameController_Get11::OnLastChanceCompleted() {
    gameState->SetIsGameOver(false);
    gameState->ClearSave();
    OnBoostersComplete();
}

// ---- helpers ----

Get11Rules::Board GameController_Get11::Numbers() const {
    Get11Rules::Board numbers(bricksCount);
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            const NumberedBrick* brick = field.at(x, y).Get();
            numbers.at(x, y) = brick ? brick->Number() : 0;
        }
    }
    return numbers;
}

bool GameController_Get11::HasEmptyCell() const {
    return !Get11Rules::EmptyCells(Numbers()).empty();
}

Get11Rules::Neighbours GameController_Get11::Neighbours() const {
    return [this](Coords c) { return GetAdjacentCoords(c); };
}

}  // namespace brickyard
