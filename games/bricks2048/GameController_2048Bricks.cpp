#include "games/bricks2048/GameController_2048Bricks.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "framework/InputController.h"
#include "framework/MoveHelper.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/SoundCollection.h"
#include "framework/StoredField.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "framework/boosters/ClearHorizontalLines.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/PreferenceStore.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

using Rules = Bricks2048Rules;
using Hold = GameController_2048Bricks::Hold;

constexpr float kEvenStripeAlpha = 0.2f;
constexpr float kOddStripeAlpha = 0.55f;

std::int32_t SaturatedSum(std::int32_t a, std::int32_t b) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::min(std::int64_t{a} + std::int64_t{b}, kMax));
}

}  // namespace

// The state shared by the groups of one merge pass.
struct GameController_2048Bricks::MergePass {
    std::vector<Coords> merged;
    // Groups whose bricks have not yet arrived and finished their merging animation.
    std::size_t running = 0;
    bool soundPlayed = false;
    Callback onComplete;
};

// ---- creation ----

void GameController_2048Bricks::Start() {
    if (spawnColumns) SpawnColumns();
    inputs_ = InputSubscriptions{
        InputController::Left.Subscribe([this] { OnLeft(); }, *this),
        InputController::Right.Subscribe([this] { OnRight(); }, *this),
        InputController::Down.Subscribe([this] { OnDown(); }, *this),
        InputController::Move.Subscribe([this](std::int32_t column) { OnTapMove(column); }, *this),
    };
    field = BrickField(bricksCount);
    SpawnNextBrick();
    TakeGameState({bricksCount});
    StartGame();
}

void GameController_2048Bricks::OnDestroy() {
    // The commands are static: a game that is gone must hear none of them.
    if (!inputs_) return;
    InputController::Left.Unsubscribe(inputs_->left);
    InputController::Right.Unsubscribe(inputs_->right);
    InputController::Down.Unsubscribe(inputs_->down);
    InputController::Move.Unsubscribe(inputs_->move);
    inputs_.reset();
}

void GameController_2048Bricks::SpawnColumns() {
    GameObject* parent = columnsParent.Get();
    const Template& prefab = Required(columnPrefab, "column template");
    if (!parent) throw std::logic_error(name() + ": no columns parent");
    const Vec2 board = fieldTransform->Size();
    for (std::int32_t i = 0; i < bricksCount.x; ++i) {
        auto& column = Instantiate<Brick>(prefab, parent);
        RectTransform& rect = column.rectTransform();
        rect.SetAnchors({0, 0});
        rect.anchoredPosition = {CellPosition({i, 0}).x, board.y * 0.5f};
        rect.sizeDelta = {board.x / static_cast<float>(bricksCount.x), board.y};
        if (Image* image = column.sprite.Get()) {
            image->color = image->color.WithAlpha(i % 2 == 0 ? kEvenStripeAlpha : kOddStripeAlpha);
        }
    }
}

void GameController_2048Bricks::SpawnNextBrick() {
    GameObject* point = nextBrickPoint.Get();
    if (!point) throw std::logic_error(name() + ": no next-brick point");
    auto& brick = Instantiate<NumberedBrick>(Required(brickPrefab, "brick template"), point);
    RectTransform& rect = brick.rectTransform();
    rect.SetAnchors({0.5f, 0.5f});
    rect.anchoredPosition = {0, 0};
    SetRaycast(brick, false);
    nextBrick = brick;
}

NumberedBrick& GameController_2048Bricks::SpawnBrick(Coords coords, std::int32_t number) {
    auto& brick = Instantiate<NumberedBrick>(Required(brickPrefab, "brick template"),
                                             &fieldTransform->gameObject());
    PlaceInCell(brick.rectTransform(), coords);
    brick.SetNumber(number);
    brick.SetColorIndex(GetColorIndex(number));
    // Outside booster use taps go through the bricks to the column stripes.
    SetRaycast(brick, false);
    ListenToTaps(brick);
    return brick;
}

void GameController_2048Bricks::SetRaycast(NumberedBrick& brick, bool on) {
    if (Image* body = brick.sprite.Get()) body->raycastTarget = on;
}

NumberedBrick* GameController_2048Bricks::CurrentBrick() const {
    return currentBrick.Get();
}

void GameController_2048Bricks::ShowNextNumber(std::int32_t number) {
    if (NumberedBrick* brick = nextBrick.Get()) {
        brick->SetNumber(number);
        brick->SetColorIndex(GetColorIndex(number));
    }
}

// ---- starting, resuming, saving ----

void GameController_2048Bricks::StartGame() {
    ResetBoard();
    currentBrickCoords = SpawnCell();
    gameState->SetCurrentBrickCoords(currentBrickCoords);
    gameState->ClearSave();
    if (LoadGame()) return;
    gameState->SetScore(0);
    gameState->SetIsGameOver(false);
    SpawnStartingBricks();
    ShowNextNumber(GetRandomNumber());
    SetStartBoosters();
    SaveGame();
}

void GameController_2048Bricks::ResetBoard() {
    // Timed steps of a turn cut short (an undo during a landing or a merge) must not
    // reach the new board, nor keep holding it.
    ForgetPendingSteps();
    holds.Release({Hold::Landing, Hold::Merge, Hold::Settle, Hold::Blast, Hold::GameOver});
    settleRequested_ = false;
    isFalling = false;
    timeSinceMoveDown = 0.0f;
    ClearBoardBricks();
    currentBrick = nullptr;
    StartFall(false);
}

bool GameController_2048Bricks::LoadGame() {
    if (!gameState || gameState->IsGameOver()) return false;
    const std::vector<std::int32_t> stored = gameState->GetField();
    if (stored.empty()) return false;
    if (const auto problem = Rules::StoredGameProblem(
            stored, bricksCount, gameState->CurrentBrick(), gameState->NextBrick())) {
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), name(), *problem);
        return false;
    }
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            const std::int32_t number = stored[static_cast<std::size_t>(x * bricksCount.y + y)];
            if (number > 0) field.at(x, y) = SpawnBrick({x, y}, number);
        }
    }
    currentBrickCoords = gameState->CurrentBrickCoords();
    currentBrick = SpawnBrick(currentBrickCoords, gameState->CurrentBrick());
    ShowNextNumber(gameState->NextBrick());
    // A game stored while bricks still hung (the app stopped during a blast) settles
    // before the brick falls on.
    // Stored at once: the history emptied by the start and the brick back at the spawn.
    SaveGame();
    Rules::Values values = Values();
    if (!Rules::Settle(values).empty()) {
        SettleAndMerge([this] { SaveGame(); });
    }
    return true;
}

void GameController_2048Bricks::SpawnStartingBricks() {
    currentBrickCoords = SpawnCell();
    currentBrick = SpawnBrick(currentBrickCoords, GetRandomNumber());
    const std::vector<std::int32_t> row = Rules::OpeningRow(bricksCount.x);
    for (std::int32_t x = 0; x < bricksCount.x && x < static_cast<std::int32_t>(row.size()); ++x) {
        field.at(x, 0) = SpawnBrick({x, 0}, row[static_cast<std::size_t>(x)]);
    }
}

std::vector<std::int32_t> GameController_2048Bricks::StoredField() const {
    return brickyard::StoredField::Write(
        field, [](const NumberedBrick* brick) { return brick ? brick->Number() : 0; });
}

void GameController_2048Bricks::OnLockChanged() {
    holds.Set(Hold::Locked, IsLocked());
}

void GameController_2048Bricks::SaveGame() {
    // A game not owned yet keeps its stored record as it was.
    if (IsLocked()) return;
    gameState->SetField(StoredField());
    gameState->SetCurrentBrickCoords(currentBrickCoords);
    // Between a landing and the next brick there is no falling brick: the stored number
    // stays the one that resumes.
    if (const NumberedBrick* falling = CurrentBrick())
        gameState->SetCurrentBrick(falling->Number());
    if (const NumberedBrick* next = nextBrick.Get()) gameState->SetNextBrick(next->Number());
    UserProgress::Current().SaveGameState(name());
}

Bricks2048Rules::Values GameController_2048Bricks::Values() const {
    Rules::Values values(bricksCount);
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            const NumberedBrick* brick = field.at(x, y).Get();
            values.at(x, y) = brick ? brick->Number() : 0;
        }
    }
    return values;
}

// ---- the fall ----

void GameController_2048Bricks::StartFall(bool fast) {
    if (fallRoutine_ != 0) StopCoroutine(fallRoutine_);
    fallRoutine_ = 0;
    if (!gameObject().activeInHierarchy()) return;
    fallRoutine_ = StartCoroutine(
        [](GameController_2048Bricks& game) -> Routine {
            while (true) {
                co_await NextFrame{};
                game.FallFrame();
            }
        }(*this),
        /*steady=*/!fast);
}

void GameController_2048Bricks::FallFrame() {
    if (IsAnimating() || isBoosterSelected || !CurrentBrick()) return;
    timeSinceMoveDown += Time::deltaTime();
    const float step = 1.0f / (isFalling ? fallSpeed : speed);
    // At most one step a frame, however long the frame.
    if (timeSinceMoveDown < step) return;
    timeSinceMoveDown -= step;
    MoveDown();
}

void GameController_2048Bricks::MoveDown() {
    NumberedBrick* brick = CurrentBrick();
    if (!brick) return;
    const Coords below{currentBrickCoords.x, currentBrickCoords.y - 1};
    if (Rules::CanEnter(Values(), below)) {
        currentBrickCoords = below;
        brick->rectTransform().anchoredPosition = CellPosition(below);
        SaveGame();
        return;
    }
    Land();
}

void GameController_2048Bricks::Land() {
    // The undo point is the game as stored at the last step, before this landing.
    SaveGameState();
    holds.Set(Hold::Landing, true);
    soundCollection->GetSfx(SoundId::Landing)->Play();
    currentBrick->DoLandingAnimation();
    // Timed on the controller: the brick's own timer would go with the brick.
    MoveHelper::DelayedCall(*this, NumberedBrick::kAnimationDelay, Later([this] { OnLanded(); }));
}

void GameController_2048Bricks::OnLanded() {
    holds.Set(Hold::Landing, false);
    const Coords cell = currentBrickCoords;
    field.at(cell) = currentBrick;
    // The brick belongs to the board now; the next one comes at the turn's end.
    currentBrick = nullptr;
    Merge({cell}, [this] { OnChainEnd([this] { EndTurn(); }); });
}

void GameController_2048Bricks::EndTurn() {
    isFalling = false;
    StartFall(false);
    currentBrickCoords = SpawnCell();
    gameState->SetCurrentBrickCoords(currentBrickCoords);
    SpawnOrLose();
}

void GameController_2048Bricks::SpawnOrLose() {
    if (!field.at(currentBrickCoords).IsNull()) {
        holds.Set(Hold::GameOver, true);
        gameState->SetIsGameOver(true);
        // The lost board as it ended, not as it was before the last landing.
        SaveGame();
        OnGameOver();
        return;
    }
    const std::int32_t number = nextBrick ? nextBrick->Number() : GetRandomNumber();
    currentBrick = SpawnBrick(currentBrickCoords, number);
    ShowNextNumber(GetRandomNumber());
    SaveGame();
}

// ---- the player's commands ----

void GameController_2048Bricks::OnLeft() {
    if (IsAnimating() || isFalling) return;
    MoveHorizontally(-1);
}

void GameController_2048Bricks::OnRight() {
    if (IsAnimating() || isFalling) return;
    MoveHorizontally(1);
}

void GameController_2048Bricks::OnDown() {
    if (isBoosterSelected) {
        // Only Undo has the controller as its target; any other booster waits for a brick.
        if (boosterType == BoosterType::Undo) OnHighlightedTargetClick(this);
        return;
    }
    if (IsAnimating() || isFalling || !CurrentBrick()) return;
    isFalling = true;
    timeSinceMoveDown = 0.0f;
    StartFall(true);
    MoveDown();
}

void GameController_2048Bricks::OnTapMove(std::int32_t column) {
    if (isBoosterSelected || IsAnimating() || isFalling || !CurrentBrick()) return;
    // The tap input names whatever sibling is under the pointer: only a column counts.
    if (const auto target = Rules::TapTarget(Values(), currentBrickCoords, column)) Move(*target);
}

void GameController_2048Bricks::MoveHorizontally(std::int32_t delta) {
    Move(currentBrickCoords.x + delta);
}

void GameController_2048Bricks::Move(std::int32_t column) {
    NumberedBrick* brick = CurrentBrick();
    const Coords to{column, currentBrickCoords.y};
    if (!brick || !Rules::CanEnter(Values(), to)) return;
    currentBrickCoords = to;
    brick->rectTransform().anchoredPosition = CellPosition(to);
}

// ---- merging and settling ----

void GameController_2048Bricks::Merge(const std::vector<Coords>& cells, Callback onComplete) {
    holds.Set(Hold::Merge, true);
    Rules::Values values = Values();
    const std::vector<Rules::Group> groups = Rules::TakeGroups(values, cells, Neighbours());
    if (groups.empty()) {
        holds.Set(Hold::Merge, false);
        if (onComplete) onComplete();
        return;
    }
    auto pass = std::make_shared<MergePass>();
    pass->onComplete = std::move(onComplete);
    pass->running = groups.size();
    for (const Rules::Group& group : groups) {
        pass->merged.insert(pass->merged.end(), group.area.begin(), group.area.end());
        std::vector<BrickPath> paths;
        for (std::size_t i = 1; i < group.area.size(); ++i) {
            paths.push_back({field.at(group.area[i]), group.paths[i - 1]});
            field.at(group.area[i]) = nullptr;
        }
        const Ref<NumberedBrick> target = field.at(group.target);
        const std::size_t size = group.area.size();
        AnimateMerge(std::move(paths),
                     Later([this, pass, target, size] { OnGroupArrived(pass, target, size); }));
    }
}

void GameController_2048Bricks::OnGroupArrived(const std::shared_ptr<MergePass>& pass,
                                               Ref<NumberedBrick> target, std::size_t size) {
    NumberedBrick* brick = target.Get();
    if (!brick) {
        // A booster took the target while its group moved: nothing is left to raise.
        OnGroupMerged(pass, target);
        return;
    }
    if (!pass->soundPlayed) {
        pass->soundPlayed = true;
        soundCollection->GetSfx(SoundId::Merging)->Play();
    }
    const std::int32_t number = Rules::MergedNumber(brick->Number(), size);
    brick->SetNumber(number);
    brick->SetColorIndex(GetColorIndex(number));
    brick->transform().SetAsLastSibling();
    brick->DoMergingAnimation();
    gameState->SetScore(SaturatedSum(gameState->Score(), number));
    MoveHelper::DelayedCall(*this, NumberedBrick::kAnimationDelay,
                            Later([this, pass, target] { OnGroupMerged(pass, target); }));
}

void GameController_2048Bricks::OnGroupMerged(const std::shared_ptr<MergePass>& pass,
                                              Ref<NumberedBrick> target) {
    if (const NumberedBrick* brick = target.Get()) TryWinCoin(&brick->transform());
    if (--pass->running > 0) return;
    // One settle for the whole pass, then one chained pass over every cell it touched.
    Normalize([this, pass](std::vector<Coords> fallen) {
        std::vector<Coords> cells = pass->merged;
        cells.insert(cells.end(), fallen.begin(), fallen.end());
        Merge(cells, pass->onComplete);
    });
}

void GameController_2048Bricks::Normalize(std::function<void(std::vector<Coords>)> report) {
    Rules::Values values = Values();
    const std::vector<Rules::Drop> drops = Rules::Settle(values);
    if (drops.empty()) {
        report({});
        return;
    }
    holds.Set(Hold::Settle, true);
    std::vector<Coords> fallen;
    float duration = 0.0f;
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const Rules::Drop& drop = drops[i];
        NumberedBrick& brick = *field.at(drop.from);
        field.at(drop.to) = brick;
        field.at(drop.from) = nullptr;
        fallen.push_back(drop.to);
        duration = std::max(duration, brick.moveDuration);
        const Ref<NumberedBrick> moved(brick);
        const bool first = i == 0;
        brick.DoLocalMove(CellPosition(drop.to), [this, moved, first] {
            if (NumberedBrick* landed = moved.Get()) landed->DoLandingAnimation();
            if (first) soundCollection->GetSfx(SoundId::Landing)->Play();
        });
    }
    // Timed on the controller: a brick cleared by a booster on its way takes its own
    // timers with it.
    MoveHelper::DelayedCall(*this, duration + NumberedBrick::kAnimationDelay,
                            Later([this, fallen = std::move(fallen), report = std::move(report)] {
                                holds.Set(Hold::Settle, false);
                                report(fallen);
                            }));
}

void GameController_2048Bricks::SettleAndMerge(Callback then) {
    Normalize([this, then = std::move(then)](std::vector<Coords> fallen) {
        Merge(fallen, [this, then] { OnChainEnd(then); });
    });
}

void GameController_2048Bricks::OnChainEnd(Callback then) {
    if (settleRequested_) {
        settleRequested_ = false;
        SettleAndMerge(std::move(then));
        return;
    }
    if (then) then();
}

bool GameController_2048Bricks::BoardBusy() const {
    return holds.AnyOf({Hold::Landing, Hold::Merge, Hold::Settle});
}

// ---- boosters ----

void GameController_2048Bricks::HighlightBoosterTarget(BoosterType type, bool active) {
    isBoosterSelected = active;
    boosterType = type;
    // An armed booster holds a fast drop where it is, so that drop no longer ends by itself:
    // it waits as the steady fall does, and goes on fast once the booster is put away.
    if (isFalling && fallRoutine_ != 0) StartFall(!active);
    switch (type) {
        case BoosterType::ClearBrick:
        case BoosterType::ClearNumber:
        case BoosterType::Explosion:
        case BoosterType::ClearHorizontalLine:
        case BoosterType::ClearVerticalLine:
            HighlightBricks(active);
            break;
        case BoosterType::Undo:
            HighlightField(active);
            break;
        case BoosterType::RemoveFigure:
            break;
    }
}

void GameController_2048Bricks::HighlightField(bool active) {
    holds.Set(Hold::ArmedUndo, active);
    if (RectTransform* background = fieldBackGround.Get())
        SetSortingOrder(background->gameObject(), active);
}

void GameController_2048Bricks::HighlightBricks(bool active) {
    BaseGameController::HighlightBricks(active);
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (NumberedBrick* brick = field.at(x, y).Get()) SetRaycast(*brick, active);
        }
    }
}

void GameController_2048Bricks::OnClearGame() {
    if (NumberedBrick* brick = CurrentBrick()) brick->Destroy();
    currentBrick = nullptr;
}

void GameController_2048Bricks::OnBoostersComplete() {
    if (IsBoosterEffectPending()) {
        // The blast reaches the neighbours later: settling now would let the brick above
        // the target fall into the blast and survive. Only the board so far is stored.
        holds.Set(Hold::Blast, true);
        if (!BoardBusy()) SaveGame();
        return;
    }
    holds.Set(Hold::Blast, false);
    AfterBooster();
}

void GameController_2048Bricks::AfterBooster() {
    if (BoardBusy()) {
        // A landing or merge chain is under way and settles and stores the board at its
        // end; a second chain on the same board would fight it.
        settleRequested_ = true;
        return;
    }
    // Stored at once, so the booster's effect outlives an app that stops mid-settle.
    SaveGame();
    SettleAndMerge([this] { SaveGame(); });
}

// ---- last chance ----

void GameController_2048Bricks::PutFallingBrickOnBoard() {
    NumberedBrick* brick = CurrentBrick();
    if (!brick) return;
    if (field.at(currentBrickCoords).IsNull()) {
        field.at(currentBrickCoords) = *brick;
    } else {
        brick->Destroy();
    }
    currentBrick = nullptr;
}

void GameController_2048Bricks::LastChance(const brickyard::LastChance& lastChance) {
    PutFallingBrickOnBoard();
    if (lastChance.LastChanceType != LastChanceType::LinesHorizontal) {
        BaseGameController::LastChance(lastChance);
        return;
    }
    // The top rows, which hold the spawn cell.
    const std::int32_t count = LinesCount(lastChance, bricksCount.y);
    ClearHorizontalLines::Execute(field, bricksCount.y - count, count);
    OnLastChanceCompleted();
}

void GameController_2048Bricks::OnLastChanceCompleted() {
    SettleAndMerge([this] {
        gameState->SetIsGameOver(false);
        holds.Set(Hold::GameOver, false);
        gameState->ClearSave();
        EndTurn();
    });
}

// ---- helpers ----

Bricks2048Rules::Neighbours GameController_2048Bricks::Neighbours() const {
    return [this](Coords c) { return GetAdjacentCoords(c); };
}

}  // namespace brickyard
