#include "games/merged/GameController_Merged.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/BoostersController.h"
#include "framework/Brick.h"
#include "framework/MoveHelper.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/SoundCollection.h"
#include "framework/StoredField.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "games/merged/MergedBrick.h"
#include "games/merged/MergedRange.h"
#include "games/merged/NextBrickController.h"
#include "games/merged/RemoveFigureMerged.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

// One merge pass: it reports once each of its groups has arrived (and blown up, when
// its brick went above the top). It is held open while its groups are being started,
// so a group that arrives at once cannot report for the others.
struct GameController_Merged::Pass {
    int open = 1;
    Callback onComplete;
};

// ---- creation ----

void GameController_Merged::Start() {
    BuildEmptyBoard(emptyBrickPrefab);
    TakeGameState(MergedRange::Of());
    NextBrickController& area = *nextBrickController;
    area.PointerClick.Subscribe([this](NextBrickController& c) { OnNextBrickClick(c); }, *this);
    area.PointerUp.Subscribe([this](NextBrickController& c) { OnNextBrickPointerUp(c); }, *this);
    StartGame();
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
    ResetBoard();
    if (LoadGame()) return;
    // A group that could not be restored leaves the stored bricks on the board.
    gameState->SetScore(0);
    gameState->SetIsGameOver(false);
    SpawnNextBricks();
    SetStartBoosters();
    SaveGame();
}

void GameController_Merged::ResetBoard() {
    // A turn cut short (an undo while bricks slid or blew up) must not reach the new board.
    if (turn_) StopCoroutine(*turn_);
    turn_.reset();
    turnRunning_ = false;
    ForgetPendingSteps();
    pendingWork_ = 0;
    isAnimating = false;
    DestroyNextBricks();
    ClearBoardBricks();
}

bool GameController_Merged::LoadGame() {
    if (!gameState || gameState->IsGameOver()) return false;
    const std::vector<std::int32_t> stored = gameState->GetField();
    if (stored.empty()) return false;
    const auto cells =
        static_cast<std::size_t>(bricksCount.x) * static_cast<std::size_t>(bricksCount.y);
    if (stored.size() != cells) {
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), name(),
                                      "its board has " + std::to_string(stored.size()) +
                                          " cells, not " + std::to_string(cells));
        return false;
    }
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            const std::int32_t number = stored[static_cast<std::size_t>(x * bricksCount.y + y)];
            if (number > 0) SpawnBrick({x, y}, number);
        }
    }
    const std::vector<std::int32_t> next = gameState->GetNextBricks();
    if (next.empty()) {
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), name(),
                                      "it has no waiting group");
        return false;
    }
    std::string problems;
    const std::vector<std::int32_t> numbers =
        MergedRules::RestoredNumbers(next, nextBrickMaxCount, problems);
    if (!problems.empty()) Log::Error(name() + ": stored waiting group: " + problems);
    SpawnNextBricks(numbers);
    // A board with no room for its group is lost now rather than left refusing every drop.
    CheckGameOver();
    return true;
}

void GameController_Merged::SpawnNextBricks(const std::vector<std::int32_t>& numbers) {
    NextBrickController& area = *nextBrickController;
    // A group still waiting is replaced, never added to.
    DestroyNextBricks();
    area.ResetPosition();
    const std::int32_t asked = numbers.empty() ? Random::Range(1, nextBrickMaxCount + 1)
                                               : static_cast<std::int32_t>(numbers.size());
    const std::int32_t count = MergedRules::DealtCount(Numbers(), asked, Neighbours());
    std::vector<std::int32_t> dealt = numbers.empty() ? MergedRules::DrawNumbers(count) : numbers;
    dealt.resize(static_cast<std::size_t>(std::max(count, 0)));

    const Template& prefab = Required(brickPrefab, "brick template");
    for (std::int32_t i = 0; i < count; ++i) {
        auto& brick = Instantiate<MergedBrick>(prefab, &area.gameObject());
        const std::int32_t number = dealt[static_cast<std::size_t>(i)];
        brick.SetNumber(number);
        brick.SetColorIndex(number - 1);
        ListenToTaps(brick);
        area.bricks.emplace_back(brick);
        RectTransform& rect = brick.rectTransform();
        rect.SetAnchors({0.5f, 0.5f});
        if (count == 1) {
            rect.anchoredPosition = {0.0f, 0.0f};
            break;
        }
        // Left, then right: the centres stand one brick and the gap between them apart.
        const float f = i % 2 == 0 ? -1.0f : static_cast<float>(i);
        rect.anchoredPosition = {f * OffsetBetweenNextBricks + f * rect.Size().x * rect.pivot.x,
                                 0.0f};
    }
    ShowTurnHint();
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

MergedRules::Board GameController_Merged::Numbers() const {
    MergedRules::Board numbers(bricksCount);
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (const NumberedBrick* brick = field.at(x, y).Get())
                numbers.at(x, y) = brick->Number();
        }
    }
    return numbers;
}

std::vector<std::int32_t> GameController_Merged::NextNumbers() const {
    std::vector<std::int32_t> numbers;
    for (const auto& brick : nextBrickController->bricks) {
        if (const MergedBrick* live = brick.Get()) numbers.push_back(live->Number());
    }
    return numbers;
}

std::vector<std::int32_t> GameController_Merged::StoredField() const {
    return brickyard::StoredField::Write(
        field, [](const NumberedBrick* brick) { return brick ? brick->Number() : 0; });
}

void GameController_Merged::SaveGame() {
    // Mid-turn the group is gone and the board half merged: a record stored now would
    // resume without a group. The turn's end stores the board it leaves, with whatever
    // a booster did meanwhile.
    if (turnRunning_) return;
    gameState->SetField(StoredField());
    gameState->SetNextBricks(NextNumbers());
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

void GameController_Merged::OnNextBrickPointerUp(NextBrickController& controller) {
    // Half way through a quarter turn the bricks lie askew over the cells.
    if (controller.IsTurning()) return;
    const std::vector<Brick*> bricks = controller.BrickPointers();
    std::vector<Coords> cells;
    if (bricks.size() != controller.bricks.size() || !TryGetCoords(bricks, cells)) return;
    SaveGameState();
    soundCollection->GetSfx(SoundId::Landing)->Play();

    GameObject& board = fieldTransform->gameObject();
    std::vector<Ref<NumberedBrick>> dropped;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        MergedBrick& brick = *controller.bricks[i];
        brick.gameObject().SetParent(&board, false);
        RectTransform& rect = brick.rectTransform();
        PlaceInCell(rect, cells[i]);
        // The brick keeps the one tap handler it was dealt with.
        field.at(cells[i]) = brick;
        dropped.emplace_back(brick);
    }
    controller.ResetBricksRotation();
    controller.bricks.clear();
    // Home at once, so the empty area lies over no board cell during the turn.
    controller.ResetPosition();
    ShowTurnHint();

    turnRunning_ = true;
    turn_ = StartCoroutine(MergeBricks(std::move(dropped)));
}

Routine GameController_Merged::MergeBricks(std::vector<Ref<NumberedBrick>> list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return (a ? a->Number() : 0) < (b ? b->Number() : 0);
    });
    while (!list.empty()) {
        const NumberedBrick* brick = list.front().Get();
        if (brick && !brick->IsDestroyed()) {
            const RectTransform& rect = brick->transform();
            const Coords c = BrickPositionToCoords(rect.position(), rect.pivot);
            // A brick that a merge has carried away no longer stands on its cell.
            if (field.InBounds(c) && field.at(c) == brick &&
                !MergedRules::MergeArea(Numbers(), c, bricksToMerge, Neighbours()).empty()) {
                // Each wait has its own flag: a pass reports again when its chain ends,
                // and that late report must not end the wait of the next brick.
                const auto waiting = std::make_shared<bool>(true);
                Merge(c, [waiting] { *waiting = false; });
                // The wait reads the flag through a plain pointer: the flag lives as long
                // as this step, and the awaited object stays trivially destructible.
                const bool* flag = waiting.get();
                co_await WaitWhile{[flag] { return *flag; }};
            }
        }
        list.erase(list.begin());
    }
    // The turn ends once every chain and blast of it has settled, and a booster's blast
    // too, so the game-over test never sees a board about to be freed.
    co_await WaitWhile{[this] { return pendingWork_ > 0 || IsBoosterEffectPending(); }};
    co_await WaitForSeconds{kTurnEndDelay};
    EndTurn();
}

void GameController_Merged::EndTurn() {
    turnRunning_ = false;
    turn_.reset();
    SpawnNextBricks();
    const ProgressBatch batch;  // the turn's end and its lost mark in one write
    SaveGame();
    CheckGameOver();
}

void GameController_Merged::BeginWork() {
    ++pendingWork_;
    isAnimating = true;
}

void GameController_Merged::EndWork() {
    pendingWork_ = std::max(pendingWork_ - 1, 0);
    isAnimating = pendingWork_ > 0;
}

// ---- merging ----

void GameController_Merged::Merge(Coords coords, Callback onComplete) {
    Merge(std::vector<Coords>{coords}, std::move(onComplete));
}

void GameController_Merged::Merge(const std::vector<Coords>& cells, Callback onComplete) {
    BeginWork();
    auto pass = std::make_shared<Pass>();
    pass->onComplete = std::move(onComplete);
    for (const Coords c : cells) {
        const Ref<NumberedBrick> target = field.at(c);
        if (target.IsNull()) continue;
        const MergedRules::Board numbers = Numbers();
        std::vector<Coords> area = MergedRules::MergeArea(numbers, c, bricksToMerge, Neighbours());
        if (area.empty()) continue;
        // Routes run through the group, so they are found while it is still whole.
        const std::vector<std::vector<Coords>> routes =
            MergedRules::MergePaths(numbers, area, Neighbours());
        std::vector<BrickPath> paths;
        for (std::size_t i = 1; i < area.size(); ++i) {
            paths.push_back({field.at(area[i]), routes[i - 1]});
            field.at(area[i]) = nullptr;
        }
        ++pass->open;
        AnimateMerge(std::move(paths), Later([this, pass, target, c, area = std::move(area)] {
                         OnGroupArrived(pass, target, c, area);
                     }));
    }
    OnGroupEnded(pass);
}

void GameController_Merged::OnGroupArrived(const std::shared_ptr<Pass>& pass,
                                           Ref<NumberedBrick> target, Coords coords,
                                           std::vector<Coords> area) {
    NumberedBrick* brick = target.Get();
    if (!brick || field.at(coords) != brick) {
        // A booster took the merge brick while its group slid; nothing is left to raise.
        OnGroupEnded(pass);
        return;
    }
    soundCollection->GetSfx(SoundId::Merging)->Play();
    const std::int32_t number = MergedRules::Raised(brick->Number());
    brick->SetNumber(number);
    brick->SetColorIndex(number - 1);
    brick->transform().SetAsLastSibling();
    brick->DoMergingAnimation();
    gameState->SetScore(gameState->Score() + number);

    // When the pop is over: maybe a coin, and the raised brick is examined again. The
    // wait runs on the board, so a brick blown up or cleared meanwhile still ends it.
    BeginWork();
    MoveHelper::DelayedCall(
        *this, NumberedBrick::kAnimationDelay,
        Later([this, target, number, area = std::move(area), onComplete = pass->onComplete] {
            const NumberedBrick* raised = target.Get();
            if (MergedRules::DrawsCoin(number)) TryWinCoin(raised ? &raised->transform() : nullptr);
            Merge(area, onComplete);
            EndWork();
        }));
    AnimateDestroyBrick(*brick, coords, [this, pass] { OnGroupEnded(pass); });
}

void GameController_Merged::OnGroupEnded(const std::shared_ptr<Pass>& pass) {
    if (--pass->open > 0) return;
    EndWork();
    if (pass->onComplete) pass->onComplete();
}

void GameController_Merged::AnimateDestroyBrick(NumberedBrick& brick, Coords coords,
                                                Callback onComplete) {
    if (MergedRules::BlowsUp(brick.Number())) {
        AnimateDestroy(coords, std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
}

// ---- the end of the game ----

bool GameController_Merged::IsCanPlaceBricks(std::int32_t count) const {
    return MergedRules::IsCanPlaceBricks(Numbers(), count, Neighbours());
}

bool GameController_Merged::IsCanPlaceBricks(std::int32_t x, std::int32_t y,
                                             std::int32_t count) const {
    return MergedRules::IsCanPlaceBricks(Numbers(), {x, y}, count, Neighbours());
}

bool GameController_Merged::AnythingFits() const {
    return turnRunning_ ||
           IsCanPlaceBricks(static_cast<std::int32_t>(nextBrickController->bricks.size()));
}

void GameController_Merged::CheckGameOver() {
    LoseWhenNothingFits(*gameState);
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

void GameController_Merged::BoosterExecute(Component* target) {
    if (boosterType != BoosterType::RemoveFigure) {
        BaseGameController<GameState>::BoosterExecute(target);
        return;
    }
    // Between a drop and the next deal there is no group to throw away, and the
    // booster is not used up for nothing.
    const bool removed = !nextBrickController->bricks.empty();
    if (removed) {
        RemoveFigureMerged::Execute(*nextBrickController);
        OnFigureRemoved();
        OnBoostersComplete();
    }
    BoostersController::Instance().OnBoosterProceeded(removed);
}

void GameController_Merged::OnClearGame() {
    DestroyNextBricks();
}

void GameController_Merged::OnFigureRemoved(FigureController&) {
    OnFigureRemoved();
}

void GameController_Merged::OnFigureRemoved() {
    SpawnNextBricks();
}

void GameController_Merged::OnLastChanceCompleted() {
    const ProgressBatch batch;  // the cleared board and, where nothing fits it, its loss
    gameState->SetIsGameOver(false);
    gameState->ClearSave();
    SaveGame();
    LoseWhenNothingFits(*gameState, true);
}

// ---- helpers ----

MergedRules::Neighbours GameController_Merged::Neighbours() const {
    return [this](Coords c) { return GetAdjacentCoords(c); };
}

}  // namespace brickyard
