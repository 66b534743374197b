#include "games/merged/GameController_Merged.h"

#include <algorithm>
#include <utility>

#include "framework/BoostersController.h"
#include "framework/Brick.h"
#include "framework/DragFollow.h"
#include "framework/MoveHelper.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/Saturating.h"
#include "framework/SoundCollection.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "framework/boosters/BoostersHelper.h"
#include "games/merged/MergedBrick.h"
#include "games/merged/MergedRange.h"
#include "games/merged/NextBrickController.h"
#include "games/merged/RemoveFigureMerged.h"
#include "platform/Affine2.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Motion.h"
#include "platform/PreferenceStore.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

// ---- creation ----

void GameController_Merged::Start() {
    BuildEmptyBoard(emptyBrickPrefab);
    TakeGameState(MergedRange::Of());
    NextBrickController& area = *nextBrickController;
    area.PointerClick.Subscribe([this](NextBrickController& c) { OnNextBrickClick(c); }, *this);
    area.PointerUp.Subscribe([this](NextBrickController& c) { OnNextBrickPointerUp(c); }, *this);
    StartGame();
}

MergedModel::Rules GameController_Merged::Rules() const {
    MergedModel::Rules rules;
    rules.size = bricksCount;
    rules.bricksToMerge = bricksToMerge;
    rules.nextBrickMaxCount = nextBrickMaxCount;
    rules.coinProbability = coinProbability;
    return rules;
}

MergedBrick& GameController_Merged::SpawnBrick(Coords coords, std::int32_t number) {
    auto& brick = Instantiate<MergedBrick>(Required(brickPrefab, "brick template"),
                                           &fieldTransform->gameObject());
    PlaceInCell(brick.rectTransform(), coords);
    brick.SetNumber(number);
    brick.SetColorIndex(number - 1);
    ListenToTaps(brick);
    field.at(coords) = brick;
    return brick;
}

// ---- starting, resuming, saving ----

void GameController_Merged::StartGame() {
    model_ = std::make_unique<MergedModel>(Rules(), gameState);
    const MergedModel::Start start = model_->Begin();
    ShowPosition();
    Begun(start);
}

void GameController_Merged::Begun(const MergedModel::Start& start) {
    if (!start.unresumable.empty()) {
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), name(), start.unresumable);
    }
    if (!start.groupProblems.empty()) {
        Log::Error(name() + ": stored waiting group: " + start.groupProblems);
    }
    if (start.resumed) {
        // A board with no room for its group is lost now rather than left refusing drops.
        if (start.lost) LoseWhenNothingFits(*gameState);
        return;
    }
    SetStartBoosters();
    SaveGame();
}

void GameController_Merged::ShowPosition() {
    ResetBoard();
    const MergedRules::Board& board = model_->board();
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (board.at(x, y) > 0) SpawnBrick({x, y}, board.at(x, y));
        }
    }
    SpawnNextBricks(model_->Next());
}

void GameController_Merged::ResetBoard() {
    // A turn cut short must not reach the board shown next.
    if (turnEnd_) StopCoroutine(*turnEnd_);
    turnEnd_.reset();
    turn_.reset();
    mergesPlaying_ = false;
    ForgetPendingSteps();
    isAnimating = false;
    DestroyNextBricks();
    ClearBoardBricks();
}

void GameController_Merged::SpawnNextBricks(const std::vector<std::int32_t>& numbers) {
    NextBrickController& area = *nextBrickController;
    // A group still waiting is replaced, never added to.
    DestroyNextBricks();
    area.ResetPosition();
    const auto count = static_cast<std::int32_t>(numbers.size());
    const Template& prefab = Required(brickPrefab, "brick template");
    for (std::int32_t i = 0; i < count; ++i) {
        auto& brick = Instantiate<MergedBrick>(prefab, &area.gameObject());
        const std::int32_t number = numbers[static_cast<std::size_t>(i)];
        brick.SetNumber(number);
        brick.SetColorIndex(number - 1);
        ListenToTaps(brick);
        area.bricks.emplace_back(brick);
        RectTransform& rect = brick.rectTransform();
        rect.SetAnchors({0.5f, 0.5f});
        rect.anchoredPosition = GroupPosition(i, count);
    }
    ShowTurnHint();
}

Vec2 GameController_Merged::GroupPosition(std::int32_t i, std::int32_t count) const {
    if (count == 1) return {0.0f, 0.0f};
    // Left, then right: the centres stand one brick and the gap between them apart. A
    // brick is a cell less that gap.
    const float f = i % 2 == 0 ? -1.0f : static_cast<float>(i);
    const float width = GetBrickSize().x - 2.0f * OffsetBetweenNextBricks;
    return {f * OffsetBetweenNextBricks + f * width * BrickPivot().x, 0.0f};
}

void GameController_Merged::DestroyNextBricks() {
    NextBrickController& area = *nextBrickController;
    for (const auto& brick : area.bricks) {
        if (brick) brick->Destroy();
    }
    area.ResetBricksRotation();
    area.bricks.clear();
    ShowTurnHint();
}

void GameController_Merged::ShowTurnHint() {
    if (GameObject* hint = nextBrickAnimator.Get()) {
        hint->SetActive(nextBrickController->bricks.size() >= 2);
    }
}

const MergedRules::Board& GameController_Merged::Numbers() const {
    return model_->board();
}

std::vector<std::int32_t> GameController_Merged::NextNumbers() const {
    if (IsTurnRunning() || !model_) return {};
    return model_->Next();
}

void GameController_Merged::SaveGame() {
    // The model keeps the record as it is to be stored, mid-turn too: the turn's end.
    UserProgress::Current().SaveGameState(name());
}

// ---- a turn ----

void GameController_Merged::OnNextBrickClick(NextBrickController& controller) {
    if (isBoosterSelected) {
        OnHighlightedTargetClick(&controller);
        return;
    }
    if (!isAnimating) soundCollection->GetSfx(SoundId::Click)->Play();
}

Vec2 GameController_Merged::FirstBrickAt(Vec2 screenPoint) const {
    const NextBrickController& area = *nextBrickController;
    const RectTransform& rect = area.areaRect();
    // Carried, the area floats verticalOffset above the finger at full scale, turned as
    // its taps turned it, its lowest brick at the finger's height.
    const Affine2 turn = Affine2::RotateDegrees(area.cachedRotation());
    const auto count = static_cast<std::int32_t>(model_->Next().size());
    const Vec2 first = turn.ApplyVector(GroupPosition(0, count));
    float lowest = first.y;
    for (std::int32_t i = 1; i < count; ++i) {
        lowest = std::min(lowest, turn.ApplyVector(GroupPosition(i, count)).y);
    }
    const Vec2 pivot =
        DragFollow::PivotAt(rect, screenPoint) + Vec2{0.0f, area.verticalOffset - lowest};
    const Vec2 local = rect.localPosition() - rect.anchoredPosition + pivot + first;
    const RectTransform* parent = rect.parent();
    return parent ? parent->LocalToWorld().Apply(local) : local;
}

GameMove GameController_Merged::MoveAt(Vec2 screenPoint) const {
    GameMove move;
    move.cell = BrickPositionToCoords(FirstBrickAt(screenPoint), BrickPivot());
    move.turn = model_->Next().size() == 2 ? nextBrickController->QuarterTurns() : 0;
    return move;
}

void GameController_Merged::OnNextBrickPointerUp(NextBrickController& controller) {
    // Half way through a quarter turn the group is not where it will be.
    if (controller.IsTurning() || IsTurnRunning() || controller.bricks.empty()) return;
    // The authored values as they are now, which a designer's tool may have changed.
    model_->SetRules(Rules());
    std::optional<MergedModel::TurnPlan> plan = model_->Turn(MoveAt(controller.ReleasePoint()));
    if (!plan) return;
    Commit(*plan);
    Play(std::make_shared<const MergedModel::TurnPlan>(std::move(*plan)));
}

void GameController_Merged::Commit(const MergedModel::TurnPlan& plan) {
    const ProgressBatch batch;  // the turn's end, its coins and its lost mark in one write
    UserProgress& progress = UserProgress::Current();
    if (plan.coins > 0) {
        progress.SetCoinsWithNextGameSave(Saturating::Add(progress.Coins(), plan.coins));
    }
    progress.SaveGameState(name());
}

void GameController_Merged::Play(Turn turn) {
    soundCollection->GetSfx(SoundId::Landing)->Play();
    NextBrickController& area = *nextBrickController;
    GameObject& board = fieldTransform->gameObject();
    for (std::size_t i = 0; i < turn->cells.size() && i < area.bricks.size(); ++i) {
        MergedBrick& brick = *area.bricks[i];
        brick.gameObject().SetParent(&board, false);
        PlaceInCell(brick.rectTransform(), turn->cells[i]);
        // The brick keeps the one tap handler it was dealt with.
        field.at(turn->cells[i]) = brick;
    }
    area.ResetBricksRotation();
    area.bricks.clear();
    // Home at once, so the empty area lies over no board cell during the turn.
    area.ResetPosition();
    ShowTurnHint();
    turn_ = turn;
    mergesPlaying_ = true;
    turnEnd_ = StartCoroutine(AwaitTurnEnd(turn));
    PlayMerge(turn, 0);
}

Routine GameController_Merged::AwaitTurnEnd(Turn turn) {
    co_await WaitWhile{[this] { return mergesPlaying_; }};
    co_await WaitForSeconds{Motion::Duration(kTurnEndDelay)};
    EndTurn(turn);
}

void GameController_Merged::PlayMerge(const Turn& turn, std::size_t index) {
    if (index == turn->merges.size()) {
        mergesPlaying_ = false;
        return;
    }
    isAnimating = true;
    const MergedModel::Merge& merge = turn->merges[index];
    const Ref<NumberedBrick> target = field.at(merge.cell);
    std::vector<BrickPath> paths;
    paths.reserve(merge.slides.size());
    // The group leaves the board at once; its bricks stay on screen and slide to the target.
    for (const MergedModel::Slide& slide : merge.slides) {
        paths.push_back({field.at(slide.from), slide.cells});
        field.at(slide.from) = nullptr;
    }
    AnimateMerge(std::move(paths),
                 Later([this, turn, index, target] { OnGroupArrived(turn, index, target); }));
}

void GameController_Merged::OnGroupArrived(const Turn& turn, std::size_t index,
                                           Ref<NumberedBrick> target) {
    const MergedModel::Merge& merge = turn->merges[index];
    NumberedBrick* brick = target.Get();
    if (!brick) {
        PlayMerge(turn, index + 1);
        return;
    }
    soundCollection->GetSfx(SoundId::Merging)->Play();
    brick->SetNumber(merge.number);
    brick->SetColorIndex(merge.number - 1);
    brick->transform().SetAsLastSibling();
    brick->DoMergingAnimation();
    if (!merge.blast.empty()) {
        // The brick above the top goes at once, its neighbours a moment later.
        AnimateDestroy(merge.cell, [this, turn, index] { PlayMerge(turn, index + 1); });
        return;
    }
    // When the pop is over: the coin it won, and the next merge. The wait runs on the
    // board, so a brick cleared meanwhile still ends it.
    MoveHelper::DelayedCall(*this, NumberedBrick::kAnimationDelay,
                            Later([this, turn, index, target] {
                                isAnimating = false;
                                if (turn->merges[index].coin) {
                                    const NumberedBrick* raised = target.Get();
                                    ShowCoinEffect(raised ? &raised->transform() : nullptr);
                                }
                                PlayMerge(turn, index + 1);
                            }));
}

void GameController_Merged::EndTurn(const Turn& turn) {
    turn_.reset();
    turnEnd_.reset();
    isAnimating = false;
    SpawnNextBricks(turn->next);
    if (turn->gameOver) OnGameOver();
}

void GameController_Merged::SettleTurn() {
    if (!IsTurnRunning()) return;
    const bool lost = turn_->gameOver;
    ShowPosition();
    if (lost) OnGameOver();
}

// ---- the end of the game ----

bool GameController_Merged::AnythingFits() const {
    return !model_ || model_->Fits();
}

// ---- boosters and last chance ----

void GameController_Merged::HighlightFigures(bool active) {
    NextBrickController& area = *nextBrickController;
    area.SetIsBlocked(active);
    // The tap must reach the area itself, not a brick over it.
    for (const auto& brick : area.bricks) {
        if (!brick) continue;
        if (Image* image = brick->gameObject().GetComponentInChildren<Image>(true)) {
            image->raycastTarget = !active;
        }
    }
    SetSortingOrder(area.gameObject(), active);
}

std::optional<Coords> GameController_Merged::TargetCell(Component* target) const {
    const auto* brick = dynamic_cast<const Brick*>(target);
    if (!brick) return std::nullopt;
    const auto* numbered = dynamic_cast<const NumberedBrick*>(brick);
    // An empty-cell tile never moves: its cell is where it stands.
    if (!numbered) return GetCoords(*brick);
    // A board brick stands for the cell it is bound to, even on its way there.
    for (std::int32_t x = 0; x < field.Width(); ++x) {
        for (std::int32_t y = 0; y < field.Height(); ++y) {
            if (field.at(x, y).Get() == numbered) return Coords{x, y};
        }
    }
    return std::nullopt;
}

void GameController_Merged::BoosterExecute(Component* target) {
    GameMove move;
    switch (boosterType) {
        case BoosterType::Undo:
            break;
        case BoosterType::RemoveFigure:
            // Between a drop and the next deal there is no group to throw away, and the
            // booster is not used up for nothing.
            if (dynamic_cast<NextBrickController*>(target) != nextBrickController.Get() ||
                IsTurnRunning()) {
                BoostersController::Instance().OnBoosterProceeded(false);
                return;
            }
            move.piece = 0;
            break;
        default: {
            const std::optional<Coords> cell = TargetCell(target);
            if (!cell) return;
            move.cell = *cell;
        }
    }
    // The record holds the turn's end since the drop, so the booster acts on that board:
    // what the turn still had to show is skipped.
    const bool undo = boosterType == BoosterType::Undo;
    if (!undo) SettleTurn();
    std::optional<MergedModel::ClearPlan> plan = model_->Boost(boosterType, move);
    if (!plan) {
        if (boosterType == BoosterType::RemoveFigure) {
            BoostersController::Instance().OnBoosterProceeded(false);
        }
        return;
    }
    if (undo) {
        ShowPosition();
        Begun(plan->started);
        UserProgress& progress = UserProgress::Current();
        progress.SaveGameState(name());
        progress.Save();
        BoostersController::Instance().OnBoosterProceeded(true);
        return;
    }
    SaveGame();
    BoostersController::Instance().OnBoosterProceeded(true);
    const bool lost = plan->gameOver;
    PlayClear(*plan, {});
    if (lost) OnGameOver();
}

void GameController_Merged::PlayClear(const MergedModel::ClearPlan& plan, Callback done) {
    if (!plan.next.empty()) {
        RemoveFigureMerged::Execute(*nextBrickController);
        SpawnNextBricks(plan.next);
    }
    if (plan.blastAt) {
        AnimateDestroy(*plan.blastAt, std::move(done));
        return;
    }
    for (const Coords cell : plan.cleared) BoostersHelper::DestroyBrick(field, cell);
    if (done) done();
}

void GameController_Merged::OnClearGame() {
    DestroyNextBricks();
}

void GameController_Merged::LastChance(const brickyard::LastChance& lastChance) {
    SettleTurn();
    std::optional<MergedModel::ClearPlan> plan = model_->LastChance(lastChance);
    if (!plan) {
        // Nothing to clear: the loss stands, and is not offered a second last chance.
        if (gameState->IsGameOver()) OnGameOver(false);
        return;
    }
    SaveGame();
    PlayClear(*plan, [this] { OnLastChanceCompleted(); });
}

void GameController_Merged::OnLastChanceCompleted() {
    // The board a last chance left, lost again, is offered no second one.
    if (gameState->IsGameOver()) OnGameOver(false);
}

}  // namespace brickyard
