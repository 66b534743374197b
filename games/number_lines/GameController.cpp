#include "games/number_lines/GameController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/Brick.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/Saturating.h"
#include "framework/SoundCollection.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "framework/WaveAlgorithm.h"
#include "games/number_lines/NumberLinesRange.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

constexpr std::int32_t kStartingBricks = 5;

std::vector<std::int32_t> Flattened(const Grid<std::int32_t>& board) {
    std::vector<std::int32_t> stored;
    stored.reserve(static_cast<std::size_t>(board.Width()) *
                   static_cast<std::size_t>(board.Height()));
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) stored.push_back(board.at(x, y));
    }
    return stored;
}

}  // namespace

// ---- numbers ----

std::int32_t GameController::GetRandomNumber() {
    return NumberLinesTurn::RandomNumber();
}

std::int32_t GameController::GetColorIndex(std::int32_t number) {
    if (number < 1) return 0;
    return Mathf::RoundToInt(std::log2(static_cast<double>(number)));
}

// ---- creation ----

void GameController::Start() {
    if (bricksToMerge < 2) {
        // A group of one would merge into itself for ever.
        Log::Error(name() + ": bricksToMerge " + std::to_string(bricksToMerge) +
                   " is below 2; using 2");
        bricksToMerge = 2;
    }
    field = BrickField(bricksCount);
    emptyBricks_ = Grid<Ref<Brick>>(bricksCount);
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) SpawnEmptyBrick({x, y});
    }
    TakeGameState(NumberLinesRange::Of(bricksToMerge));
    StartGame();
}

void GameController::SpawnEmptyBrick(Coords coords) {
    auto& marker = Instantiate<Brick>(Required(emptyBrickPrefab, "empty-cell template"),
                                      &fieldTransform->gameObject());
    PlaceInCell(marker.rectTransform(), coords);
    marker.PointerClick.Subscribe(
        [this, coords](Brick& tapped) { OnEmptyBrickClick(tapped, coords); }, *this);
    emptyBricks_.at(coords) = marker;
}

NumberedBrick& GameController::SpawnBrick(Coords coords, std::int32_t number) {
    auto& brick = Instantiate<NumberedBrick>(Required(brickPrefab, "brick template"),
                                             &fieldTransform->gameObject());
    PlaceInCell(brick.rectTransform(), coords);
    brick.SetNumber(number);
    brick.SetColorIndex(GetColorIndex(number));
    field.at(coords) = brick;
    brick.PointerClick.Subscribe(
        [this](Brick& tapped) { OnNumberedBrickClick(static_cast<NumberedBrick&>(tapped)); },
        *this);
    return brick;
}

// ---- starting, resuming, saving ----

void GameController::StartGame() {
    ResetBoard();
    if (LoadGame()) return;
    gameState->SetScore(0);
    gameState->SetIsGameOver(false);
    SpawnStartingBricks();
    SpawnNextBricks();
    SetStartBoosters();
    SaveGame();
}

void GameController::ResetBoard() {
    // Timed steps of a turn that was cut short (an undo while bricks walked, landed or
    // merged) must not reach the new board, nor leave it deaf to taps.
    ForgetPendingSteps();
    isAnimating = false;
    turnPlaying_ = false;
    ClearSelection();
    DestroyNextBricks();
    ClearBoardBricks();
}

bool GameController::LoadGame() {
    if (!gameState || gameState->IsGameOver()) return false;
    const std::vector<std::int32_t> stored = gameState->GetField();
    if (stored.size() !=
        static_cast<std::size_t>(bricksCount.x) * static_cast<std::size_t>(bricksCount.y)) {
        // A fresh record holds no board; any other is what the player had, and the new
        // game about to be stored over it must not lose it.
        if (!stored.empty()) {
            StoredRecord::KeepUnresumable(PreferenceStore::Instance(), name(),
                                          "its board has " + std::to_string(stored.size()) +
                                              " cells, not " +
                                              std::to_string(bricksCount.x * bricksCount.y));
        }
        return false;
    }
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            const std::int32_t number = stored[static_cast<std::size_t>(x * bricksCount.y + y)];
            if (number > 0) SpawnBrick({x, y}, number);
        }
    }
    SpawnNextBricks(gameState->GetNextBricks());
    if (IsFieldEmpty()) {
        SpawnNewBricks();
    } else {
        // A turn that filled the board may have been cut short before its end was shown.
        CheckGameOver();
    }
    return true;
}

void GameController::SpawnStartingBricks() {
    std::vector<Coords> cells;
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) cells.push_back({x, y});
    }
    for (std::int32_t p = 1; p <= kStartingBricks && !cells.empty(); ++p) {
        const auto i =
            static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(cells.size())));
        SpawnBrick(cells[i], 1 << p);
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GameController::SpawnNextBricks(const std::vector<std::int32_t>& values) {
    const Template& prefab = Required(brickPrefab, "brick template");
    if (!nextBricksParent) throw std::logic_error("GameController: no next-bricks area");
    nextBricks.assign(static_cast<std::size_t>(std::max(nextBricksCount, 0)), nullptr);
    for (std::size_t i = 0; i < nextBricks.size(); ++i) {
        // A stored preview that is no brick number (a damaged record) is dealt afresh.
        const std::int32_t number =
            i < values.size() && values[i] > 0 ? values[i] : GetRandomNumber();
        auto& brick = Instantiate<NumberedBrick>(prefab, nextBricksParent.Get());
        brick.SetNumber(number);
        brick.SetColorIndex(GetColorIndex(number));
        nextBricks[i] = brick;
    }
    LayOutNextBricks();
}

void GameController::LayOutNextBricks() {
    // Side by side, each centred in an equal share of the area's width, shrunk when a
    // brick would not fit its share.
    const Vec2 area = nextBricksParent->rectTransform().Size();
    const float share = area.x / static_cast<float>(std::max<std::size_t>(nextBricks.size(), 1));
    for (std::size_t i = 0; i < nextBricks.size(); ++i) {
        RectTransform& rect = nextBricks[i]->rectTransform();
        rect.SetAnchors({0.0f, 0.5f});
        rect.pivot = {0.5f, 0.5f};
        rect.anchoredPosition = {share * (static_cast<float>(i) + 0.5f), 0.0f};
        const Vec2 size = rect.Size();
        const float fit = std::min({1.0f, share * 0.9f / size.x, area.y / size.y});
        rect.localScale = {fit, fit, 1.0f};
    }
}

void GameController::DestroyNextBricks() {
    for (const Ref<NumberedBrick>& preview : nextBricks) {
        if (NumberedBrick* brick = preview.Get()) brick->Destroy();
    }
}

Grid<std::int32_t> GameController::Numbers() const {
    Grid<std::int32_t> numbers(bricksCount);
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            const NumberedBrick* brick = field.at(x, y).Get();
            numbers.at(x, y) = brick ? brick->Number() : 0;
        }
    }
    return numbers;
}

std::vector<std::int32_t> GameController::StoredField() const {
    return Flattened(Numbers());
}

std::vector<std::int32_t> GameController::NextNumbers() const {
    std::vector<std::int32_t> numbers;
    numbers.reserve(nextBricks.size());
    for (const Ref<NumberedBrick>& preview : nextBricks) {
        if (const NumberedBrick* brick = preview.Get()) numbers.push_back(brick->Number());
    }
    return numbers;
}

void GameController::SaveGame() {
    gameState->SetField(StoredField());
    gameState->SetNextBricks(NextNumbers());
    UserProgress::Current().SaveGameState(name());
}

bool GameController::IsFieldEmpty() const {
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (!field.at(x, y).IsNull()) return false;
        }
    }
    return true;
}

// ---- a turn ----

void GameController::OnNumberedBrickClick(NumberedBrick& brick) {
    if (isBoosterSelected) {
        OnHighlightedTargetClick(&brick);
        return;
    }
    if (isAnimating || currentBrick == &brick) return;
    // Only a brick on the board can be moved (not one walking into a merge).
    std::optional<Coords> cell;
    for (std::int32_t x = 0; x < bricksCount.x && !cell; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y && !cell; ++y) {
            if (field.at(x, y) == &brick) cell = Coords{x, y};
        }
    }
    if (!cell) return;
    if (NumberedBrick* previous = currentBrick.Get()) previous->DoStopBlinking();
    brick.DoBlinkingAnimation();
    currentBrick = brick;
    currentBrickCoords = *cell;
    soundCollection->GetSfx(SoundId::Click)->Play();
}

void GameController::OnEmptyBrickClick(Brick& marker, Coords coords) {
    if (isBoosterSelected) {
        OnHighlightedTargetClick(&marker);
        return;
    }
    NumberedBrick* brick = currentBrick.Get();
    if (isAnimating || !brick || !field.at(coords).IsNull()) return;
    if (field.at(currentBrickCoords) != brick) {
        // A booster took the selected brick off the board.
        ClearSelection();
        return;
    }
    SaveGameState();
    brick->DoStopBlinking();
    currentBrick = nullptr;
    std::optional<NumberLinesTurn::Plan> plan =
        NumberLinesTurn::Move(Numbers(), NextNumbers(), currentBrickCoords, coords, TurnRules());
    if (!plan) {
        if (NoPath.HasSubscribers()) NoPath.Raise();
        return;
    }
    Commit(*plan);
    Play(std::make_shared<const NumberLinesTurn::Plan>(std::move(*plan)), brick);
}

void GameController::ClearSelection() {
    if (NumberedBrick* brick = currentBrick.Get()) brick->DoStopBlinking();
    currentBrick = nullptr;
    currentBrickCoords = {};
}

void GameController::CheckGameOver() {
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (field.at(x, y).IsNull()) return;
        }
    }
    isAnimating = true;
    gameState->SetIsGameOver(true);
    UserProgress::Current().SaveGameState(name());
    OnGameOver();
}

void GameController::SpawnNewBricks() {
    NumberLinesTurn::Plan plan =
        NumberLinesTurn::DropPreviews(Numbers(), NextNumbers(), TurnRules());
    Commit(plan);
    Play(std::make_shared<const NumberLinesTurn::Plan>(std::move(plan)), nullptr);
}

// ---- a decided turn: stored, then played ----

void GameController::Commit(const NumberLinesTurn::Plan& plan) {
    gameState->SetField(Flattened(plan.board));
    gameState->SetNextBricks(plan.nextBricks);
    // One assignment per merge, so that the best score and its listeners follow each.
    for (const NumberLinesTurn::Merge* merge : plan.AllMerges()) {
        gameState->SetScore(
            Saturating::Clamp(std::int64_t{gameState->Score()} + merge->number));
    }
    UserProgress& progress = UserProgress::Current();
    if (const std::int32_t coins = plan.Coins(); coins > 0) {
        progress.SetCoinsWithNextGameSave(progress.Coins() + coins);
    }
    progress.SaveGameState(name());
}

void GameController::Play(Turn turn, NumberedBrick* walker) {
    isAnimating = true;
    turnPlaying_ = true;
    Callback afterWalk = [this, turn] {
        Merge(turn, turn->merges, 0, [this, turn] {
            if (turn->dropsPreviews) {
                // The new previews are shown as the old ones start to land.
                DestroyNextBricks();
                SpawnNextBricks(turn->nextBricks);
                SpawnNewBricks(turn, 0);
            } else {
                EndTurn(turn);
            }
        });
    };
    if (!walker || turn->route.empty()) {
        afterWalk();
        return;
    }
    field.at(turn->route.front()) = nullptr;
    field.at(turn->route.back()) = *walker;
    // The walk begins with one step that stays in place.
    std::vector<Vec2> positions;
    positions.reserve(turn->route.size());
    for (const Coords c : turn->route) positions.push_back(CellPosition(c));
    walker->DoLocalPath(std::move(positions), Later(std::move(afterWalk)));
}

void GameController::Merge(const Turn& turn, const Merges& chain, std::size_t index,
                           Callback done) {
    if (index == chain.size()) {
        done();
        return;
    }
    const NumberLinesTurn::Merge& merge = chain[index];
    const Ref<NumberedBrick> target = field.at(merge.target);
    std::vector<BrickPath> paths;
    paths.reserve(merge.paths.size());
    // The group leaves the board at once; its bricks stay on screen and walk to the target.
    for (const NumberLinesTurn::Path& path : merge.paths) {
        paths.push_back({field.at(path.from), path.cells});
        field.at(path.from) = nullptr;
    }
    AnimateMerge(std::move(paths), Later([this, turn, &chain, index, target, done] {
                     OnGroupArrived(turn, chain, index, target, done);
                 }));
}

void GameController::OnGroupArrived(const Turn& turn, const Merges& chain, std::size_t index,
                                    Ref<NumberedBrick> target, Callback done) {
    const NumberLinesTurn::Merge& merge = chain[index];
    NumberedBrick* brick = target.Get();
    if (!brick) {
        // A booster took the target while its group walked; nothing is left to upgrade.
        Merge(turn, chain, index + 1, std::move(done));
        return;
    }
    soundCollection->GetSfx(SoundId::Merging)->Play();
    brick->SetNumber(merge.number);
    brick->SetColorIndex(GetColorIndex(merge.number));
    brick->transform().SetAsLastSibling();
    brick->DoMergingAnimation(Later([this, turn, &chain, index, target, done] {
        if (chain[index].coin) {
            const NumberedBrick* merged = target.Get();
            ShowCoinEffect(merged ? &merged->transform() : nullptr);
        }
        Merge(turn, chain, index + 1, done);
    }));
}

void GameController::SpawnNewBricks(const Turn& turn, std::size_t index) {
    if (index == turn->drops.size()) {
        EndTurn(turn);
        return;
    }
    const NumberLinesTurn::Drop& drop = turn->drops[index];
    NumberedBrick& brick = SpawnBrick(drop.cell, drop.number);
    soundCollection->GetSfx(SoundId::Landing)->Play();
    brick.DoLandingAnimation(Later([this, turn, index, &drop] {
        Merge(turn, drop.merges, 0, [this, turn, index] { SpawnNewBricks(turn, index + 1); });
    }));
}

void GameController::EndTurn(const Turn& turn) {
    isAnimating = false;
    turnPlaying_ = false;
    // Normally the record holds this board since the tap; a booster that struck while the
    // turn played (an explosion's late blast) leaves one it does not.
    if (StoredField() != gameState->GetField() || NextNumbers() != gameState->GetNextBricks()) {
        SaveGame();
    }
    if (turn->dropsPreviews) CheckGameOver();
}

// ---- boosters and last chance ----

void GameController::OnBoostersComplete() {
    // A blast has emptied its area at once, but its bricks are still seen going: the
    // board refills once they have gone.
    if (IsFieldEmpty() && !IsBoosterEffectPending()) {
        SaveGameState();
        SpawnNewBricks();  // stores the refilled board
        return;
    }
    SaveGame();
}

void GameController::OnClearGame() {
    DestroyNextBricks();
}

void GameController::OnLastChanceCompleted() {
    isAnimating = false;
    gameState->SetIsGameOver(false);
    gameState->ClearSave();
    // A last chance may clear every brick (all of them small enough); with nothing to
    // move the game could not go on, so the previews drop as on a stored empty board.
    if (IsFieldEmpty()) {
        SpawnNewBricks();
        return;
    }
    SaveGame();
}

void GameController::BoosterExecute(Component* target) {
    if (turnPlaying_ && boosterType != BoosterType::Undo) target = SettleTurn(target);
    BaseGameController<GameState>::BoosterExecute(target);
}

Component* GameController::SettleTurn(Component* target) {
    // The record holds the turn's end since the tap, so the booster acts on that board:
    // what the turn still had to show is skipped. A tapped brick means its cell there.
    std::optional<Coords> cell;
    if (auto* tapped = dynamic_cast<Brick*>(target)) {
        const auto* numbered = dynamic_cast<const NumberedBrick*>(tapped);
        for (std::int32_t x = 0; x < bricksCount.x && numbered && !cell; ++x) {
            for (std::int32_t y = 0; y < bricksCount.y && !cell; ++y) {
                if (field.at(x, y) == numbered) cell = Coords{x, y};
            }
        }
        if (!cell) cell = GetCoords(*tapped);
    }
    StartGame();
    if (!cell || !field.InBounds(*cell)) return target;
    if (NumberedBrick* brick = field.at(*cell).Get()) return brick;
    return emptyBricks_.at(*cell).Get();
}

// ---- helpers ----

std::function<std::vector<Coords>(Coords)> GameController::Neighbours() const {
    return [this](Coords c) { return GetAdjacentCoords(c); };
}

NumberLinesTurn::Rules GameController::TurnRules() const {
    return {bricksToMerge, nextBricksCount, coinProbability, Neighbours()};
}

}  // namespace brickyard
