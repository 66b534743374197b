#include "games/number_lines/GameController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/BoostersController.h"
#include "framework/Brick.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/SoundCollection.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "framework/boosters/BoostersHelper.h"
#include "games/number_lines/NumberLinesRange.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/PreferenceStore.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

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
    model_ = std::make_unique<NumberLinesModel>(ModelRules(), gameState);
    StartGame();
}

NumberLinesModel::Settings GameController::ModelRules() const {
    NumberLinesModel::Settings rules;
    rules.size = bricksCount;
    rules.hexagonal = IsHexagonal();
    rules.bricksToMerge = bricksToMerge;
    rules.nextBricksCount = nextBricksCount;
    rules.coinProbability = coinProbability;
    return rules;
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
    Show(model_->Begin());
}

void GameController::Show(const NumberLinesModel::Start& start) {
    if (!start.unresumable.empty()) {
        // The new game about to be stored over it must not lose what the player had.
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), name(), start.unresumable);
    }
    if (start.refill) {
        // A stored empty board is refilled at once, as a turn of its own.
        Commit(*start.refill);
        Play(std::make_shared<const NumberLinesTurn::Plan>(*start.refill), nullptr);
        return;
    }
    ShowPosition();
    if (start.dealt) {
        SetStartBoosters();
        SaveGame();
    } else if (model_->IsFull()) {
        CheckGameOver();
    }
}

void GameController::ShowPosition() {
    const Grid<std::int32_t>& board = model_->Cells();
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (const std::int32_t number = board.at(x, y); number > 0) SpawnBrick({x, y}, number);
        }
    }
    SpawnNextBricks(model_->Previews());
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

void GameController::SpawnNextBricks(const std::vector<std::int32_t>& values) {
    const Template& prefab = Required(brickPrefab, "brick template");
    if (!nextBricksParent) throw std::logic_error("GameController: no next-bricks area");
    shownPreviews_ = values;
    nextBricks.assign(values.size(), nullptr);
    for (std::size_t i = 0; i < nextBricks.size(); ++i) {
        auto& brick = Instantiate<NumberedBrick>(prefab, nextBricksParent.Get());
        brick.SetNumber(values[i]);
        brick.SetColorIndex(GetColorIndex(values[i]));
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
    shownPreviews_.clear();
    for (const Ref<NumberedBrick>& preview : nextBricks) {
        if (NumberedBrick* brick = preview.Get()) brick->Destroy();
    }
}

void GameController::SaveGame() {
    // The model has written the record at every change; this stores it.
    UserProgress::Current().SaveGameState(name());
}

// ---- a turn ----

void GameController::OnNumberedBrickClick(NumberedBrick& brick) {
    if (isBoosterSelected) {
        OnHighlightedTargetClick(&brick);
        return;
    }
    if (isAnimating || currentBrick == &brick) return;
    // Only a brick on the board can be moved (not one walking into a merge).
    const std::optional<Coords> cell = TappedCell(&brick);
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
    if (isAnimating || !brick || model_->Cells().at(coords) != 0) return;
    const Coords from = currentBrickCoords;
    // A booster may have taken the selected brick off the board.
    const bool onBoard = field.at(from) == brick;
    ClearSelection();
    if (!onBoard) return;
    std::optional<NumberLinesTurn::Plan> plan = model_->PlayMove({from, coords});
    if (!plan) {
        // The tap is not a move, but like one it leaves an undo point.
        model_->KeepUndoPoint();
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
    if (!model_->IsFull()) return;
    isAnimating = true;
    model_->MarkLostIfFull();
    UserProgress::Current().SaveGameState(name());
    OnGameOver();
}

// ---- a decided turn: stored, then played ----

void GameController::Commit(const NumberLinesTurn::Plan& plan) {
    const ProgressBatch batch;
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
    // The loss is stored as it is shown: a game cut short before resumes on the full
    // board, which is lost then.
    if (turn->dropsPreviews) CheckGameOver();
}

// ---- boosters and last chance ----

std::optional<Coords> GameController::TappedCell(const Component* target) const {
    if (const auto* numbered = dynamic_cast<const NumberedBrick*>(target)) {
        for (std::int32_t x = 0; x < field.Width(); ++x) {
            for (std::int32_t y = 0; y < field.Height(); ++y) {
                if (field.at(x, y) == numbered) return Coords{x, y};
            }
        }
        return std::nullopt;
    }
    const auto* marker = dynamic_cast<const Brick*>(target);
    for (std::int32_t x = 0; x < emptyBricks_.Width() && marker; ++x) {
        for (std::int32_t y = 0; y < emptyBricks_.Height(); ++y) {
            if (emptyBricks_.at(x, y) == marker) return Coords{x, y};
        }
    }
    return std::nullopt;
}

void GameController::BoosterExecute(Component* target) {
    if (boosterType == BoosterType::Undo) {
        UndoMove();
        return;
    }
    // A brick walking into a merge is off the board: what it was bound for is gone.
    const std::optional<Coords> cell = TappedCell(target);
    // The record holds the turn's end since the tap, so the booster acts on that board:
    // what the turn still had to show is skipped.
    if (turnPlaying_) StartGame();
    if (!cell) return;
    const std::optional<NumberLinesModel::Clear> clear = model_->Boost(boosterType, *cell);
    if (!clear) return;
    if (clear->refill) Commit(*clear->refill);
    SaveGame();
    BoostersController::Instance().OnBoosterProceeded(true);
    PlayClear(*clear, boosterType == BoosterType::Explosion, *cell, [] {});
}

void GameController::UndoMove() {
    // Only an undo point stored or made since is stepped back to.
    if (gameState->FieldSaves().empty()) return;
    ResetBoard();
    const std::optional<NumberLinesModel::Start> start = model_->Undo();
    Show(start ? *start : model_->Begin());
    UserProgress& progress = UserProgress::Current();
    progress.SaveGameState(name());
    progress.Save();
    BoostersController::Instance().OnBoosterProceeded(start.has_value());
}

void GameController::LastChance(const brickyard::LastChance& lastChance) {
    const NumberLinesModel::Clear clear = model_->ApplyLastChance(lastChance);
    if (clear.refill) Commit(*clear.refill);
    SaveGame();
    const bool blast = lastChance.LastChanceType == LastChanceType::Explosion;
    PlayClear(clear, blast, {bricksCount.x / 2, bricksCount.y / 2},
              [this] { OnLastChanceCompleted(); });
}

void GameController::OnLastChanceCompleted() {
    isAnimating = false;
}

void GameController::PlayClear(const NumberLinesModel::Clear& clear, bool blast, Coords centre,
                               Callback done) {
    auto refill =
        clear.refill ? std::make_shared<const NumberLinesTurn::Plan>(*clear.refill) : nullptr;
    Callback after = [this, refill, done = std::move(done)] {
        done();
        if (refill) Play(refill, nullptr);
    };
    if (!blast) {
        for (const Coords c : clear.cells) BoostersHelper::DestroyBrick(field, c);
        after();
        return;
    }
    // The board is refilled once the blast is over; until then it plays as a turn does.
    if (refill) {
        isAnimating = true;
        turnPlaying_ = true;
    }
    AnimateDestroy(centre, std::move(after));
}

}  // namespace brickyard
