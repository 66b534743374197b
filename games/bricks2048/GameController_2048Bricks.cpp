#include "games/bricks2048/GameController_2048Bricks.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "framework/BoostersController.h"
#include "framework/InputController.h"
#include "framework/MoveHelper.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/Saturating.h"
#include "framework/SoundCollection.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "framework/boosters/BoostersHelper.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/PreferenceStore.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

using Hold = GameController_2048Bricks::Hold;
using Plan = Bricks2048Plan;

constexpr float kEvenStripeAlpha = 0.2f;
constexpr float kOddStripeAlpha = 0.55f;

}  // namespace

// One merge pass on screen: its groups walk at once, and the pass goes on to its falls
// when the last of them has merged.
struct GameController_2048Bricks::PassShown {
    Turn turn;
    std::size_t index = 0;
    // Groups whose bricks have not yet arrived and finished their merging animation.
    std::size_t running = 0;
    bool soundPlayed = false;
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
    Bricks2048Model::Settings rules;
    rules.size = bricksCount;
    rules.coinProbability = coinProbability;
    model_ = std::make_unique<Bricks2048Model>(rules, gameState);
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

NumberedBrick* GameController_2048Bricks::CurrentBrick() const {
    return currentBrick.Get();
}

// ---- starting and saving ----

void GameController_2048Bricks::StartGame() {
    ResetBoard();
    const Bricks2048Model::Started started = model_->StartGame();
    if (started.unresumable) {
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), name(), *started.unresumable);
    }
    ShowPosition(started.settle ? started.hanging : model_->GetBoard());
    if (started.dealt) SetStartBoosters();
    if (!started.settle) {
        SaveGame();
        return;
    }
    // A resumed board that still hung is stored settled, and then seen to settle.
    Commit(*started.settle);
    Play(std::make_shared<const Plan>(*started.settle));
}

void GameController_2048Bricks::ResetBoard() {
    // Timed steps of a plan cut short (an undo during a landing or a merge) must not
    // reach the new board, nor keep holding it.
    ForgetPendingSteps();
    playing_ = nullptr;
    holds.Release({Hold::Landing, Hold::Merge, Hold::Settle, Hold::Blast, Hold::GameOver});
    isFalling = false;
    timeSinceMoveDown = 0.0f;
    ClearBoardBricks();
    currentBrick = nullptr;
    StartFall(false);
}

void GameController_2048Bricks::ShowPosition() {
    ShowPosition(model_->GetBoard());
}

void GameController_2048Bricks::ShowPosition(const Bricks2048Model::Board& board) {
    ClearBoardBricks();
    if (NumberedBrick* falling = CurrentBrick()) falling->Destroy();
    currentBrick = nullptr;
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (const std::int32_t number = board.at(x, y); number > 0)
                field.at(x, y) = SpawnBrick({x, y}, number);
        }
    }
    currentBrickCoords = model_->FallingCell();
    if (model_->HasFallingBrick() && !model_->IsGameOver())
        currentBrick = SpawnBrick(currentBrickCoords, model_->FallingNumber());
    ShowNextNumber(model_->NextNumber());
    // Bricks built while a booster waits for its target take its taps.
    if (isBoosterSelected && boosterType != BoosterType::Undo &&
        boosterType != BoosterType::RemoveFigure)
        HighlightBricks(true);
}

void GameController_2048Bricks::OnLockChanged() {
    holds.Set(Hold::Locked, IsLocked());
}

void GameController_2048Bricks::SaveGame() {
    // A game not owned yet keeps its stored record as it was. The model keeps the record
    // in step; this stores it.
    if (IsLocked()) return;
    UserProgress::Current().SaveGameState(name());
}

void GameController_2048Bricks::Commit(const Plan& plan) {
    const ProgressBatch batch;
    if (plan.coins > 0) {
        UserProgress& progress = UserProgress::Current();
        progress.SetCoinsWithNextGameSave(Saturating::Add(progress.Coins(), plan.coins));
    }
    SaveGame();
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
    if (!CurrentBrick() || playing_) return;
    if (model_->FallStep()) {
        ShowFallingCell();
        SaveGame();
        return;
    }
    Land();
}

void GameController_2048Bricks::ShowFallingCell() {
    currentBrickCoords = model_->FallingCell();
    if (NumberedBrick* brick = CurrentBrick())
        brick->rectTransform().anchoredPosition = CellPosition(currentBrickCoords);
}

void GameController_2048Bricks::Land() {
    std::optional<Plan> plan = model_->Land(currentBrickCoords.x);
    if (!plan) return;
    Commit(*plan);
    Play(std::make_shared<const Plan>(std::move(*plan)));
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
    // The tap input names whatever stripe is under the pointer: its column.
    if (model_->SteerTo(column)) ShowFallingCell();
}

void GameController_2048Bricks::MoveHorizontally(std::int32_t delta) {
    Move(currentBrickCoords.x + delta);
}

void GameController_2048Bricks::Move(std::int32_t column) {
    if (!CurrentBrick() || playing_) return;
    if (model_->SteerBy(column - model_->FallingCell().x)) ShowFallingCell();
}

// ---- a decided plan, played ----

void GameController_2048Bricks::Play(Turn turn) {
    playing_ = turn;
    const std::optional<Plan::Landing>& landing = turn->landing;
    NumberedBrick* brick = CurrentBrick();
    if (!landing || !brick) {
        PlayClear(turn);
        return;
    }
    holds.Set(Hold::Landing, true);
    brick->rectTransform().anchoredPosition = CellPosition(landing->to);
    soundCollection->GetSfx(SoundId::Landing)->Play();
    brick->DoLandingAnimation();
    // Timed on the controller: the brick's own timer would go with the brick.
    MoveHelper::DelayedCall(*this, NumberedBrick::kAnimationDelay,
                            Later([this, turn] { OnLanded(turn); }));
}

void GameController_2048Bricks::OnLanded(const Turn& turn) {
    holds.Set(Hold::Merge, true);
    holds.Set(Hold::Landing, false);
    // The brick belongs to the board now; the next one comes at the turn's end.
    field.at(turn->landing->to) = currentBrick;
    currentBrick = nullptr;
    PlayChain(turn);
}

void GameController_2048Bricks::PlayClear(const Turn& turn) {
    holds.Set(Hold::Merge, true);
    switch (turn->clear) {
        case Plan::Clear::None:
            PlayChain(turn);
            return;
        case Plan::Clear::AtOnce:
            for (const Coords cell : turn->cleared) BoostersHelper::DestroyBrick(field, cell);
            PlayChain(turn);
            return;
        case Plan::Clear::Blast:
            // Nothing falls until the blast has taken the bricks around it as well.
            holds.Set(Hold::Blast, true);
            AnimateDestroy(turn->blastAt, [this, turn] {
                holds.Set(Hold::Blast, false);
                PlayChain(turn);
            });
            return;
    }
}

void GameController_2048Bricks::PlayChain(const Turn& turn) {
    PlayFalls(turn->falls, [this, turn] { PlayPass(turn, 0); });
}

void GameController_2048Bricks::PlayPass(const Turn& turn, std::size_t index) {
    if (index == turn->passes.size()) {
        EndPlan(turn);
        return;
    }
    const Plan::Pass& pass = turn->passes[index];
    auto shown = std::make_shared<PassShown>();
    shown->turn = turn;
    shown->index = index;
    shown->running = pass.groups.size();
    for (const Plan::Group& group : pass.groups) {
        std::vector<BrickPath> paths;
        paths.reserve(group.paths.size());
        // The group leaves the board at once; its bricks stay on screen and walk to the
        // target.
        for (const Plan::Path& path : group.paths) {
            paths.push_back({field.at(path.from), path.cells});
            field.at(path.from) = nullptr;
        }
        AnimateMerge(std::move(paths),
                     Later([this, shown, &group] { OnGroupArrived(shown, group); }));
    }
}

void GameController_2048Bricks::OnGroupArrived(const std::shared_ptr<PassShown>& shown,
                                               const Plan::Group& group) {
    NumberedBrick* brick = field.at(group.target).Get();
    if (!brick) {
        OnGroupMerged(shown, group);
        return;
    }
    if (!shown->soundPlayed) {
        shown->soundPlayed = true;
        soundCollection->GetSfx(SoundId::Merging)->Play();
    }
    brick->SetNumber(group.number);
    brick->SetColorIndex(GetColorIndex(group.number));
    brick->transform().SetAsLastSibling();
    brick->DoMergingAnimation();
    MoveHelper::DelayedCall(*this, NumberedBrick::kAnimationDelay,
                            Later([this, shown, &group] { OnGroupMerged(shown, group); }));
}

void GameController_2048Bricks::OnGroupMerged(const std::shared_ptr<PassShown>& shown,
                                              const Plan::Group& group) {
    if (group.coin) {
        const NumberedBrick* brick = field.at(group.target).Get();
        ShowCoinEffect(brick ? &brick->transform() : nullptr);
    }
    if (--shown->running > 0) return;
    const Turn turn = shown->turn;
    const std::size_t index = shown->index;
    PlayFalls(turn->passes[index].falls, [this, turn, index] { PlayPass(turn, index + 1); });
}

void GameController_2048Bricks::PlayFalls(const std::vector<Plan::Fall>& falls, Callback then) {
    if (falls.empty()) {
        then();
        return;
    }
    holds.Set(Hold::Settle, true);
    float duration = 0.0f;
    for (std::size_t i = 0; i < falls.size(); ++i) {
        const Plan::Fall& fall = falls[i];
        NumberedBrick* brick = field.at(fall.from).Get();
        field.at(fall.to) = field.at(fall.from);
        field.at(fall.from) = nullptr;
        if (!brick) continue;
        duration = std::max(duration, brick->moveDuration);
        const Ref<NumberedBrick> moved(*brick);
        const bool first = i == 0;
        brick->DoLocalMove(CellPosition(fall.to), [this, moved, first] {
            if (NumberedBrick* landed = moved.Get()) landed->DoLandingAnimation();
            if (first) soundCollection->GetSfx(SoundId::Landing)->Play();
        });
    }
    // Timed on the controller: a brick that goes on its way takes its own timers with it.
    MoveHelper::DelayedCall(*this, duration + NumberedBrick::kAnimationDelay,
                            Later([this, then = std::move(then)] {
                                holds.Set(Hold::Settle, false);
                                then();
                            }));
}

void GameController_2048Bricks::EndPlan(const Turn& turn) {
    holds.Set(Hold::Merge, false);
    playing_ = nullptr;
    ShowEnd(*turn);
}

void GameController_2048Bricks::ShowEnd(const Plan& plan) {
    if (!plan.newBrick && !plan.gameOver) return;
    isFalling = false;
    StartFall(false);
    // A last chance ends a lost game's hold here, or the game is lost again.
    holds.Set(Hold::GameOver, false);
    currentBrickCoords = plan.fallingCell;
    if (plan.gameOver) {
        Lose();
        return;
    }
    currentBrick = SpawnBrick(currentBrickCoords, plan.fallingNumber);
    ShowNextNumber(plan.nextNumber);
}

void GameController_2048Bricks::Lose() {
    holds.Set(Hold::GameOver, true);
    OnGameOver();
}

void GameController_2048Bricks::FinishPlan() {
    if (!playing_) return;
    const Turn turn = playing_;
    // A brick that fell on during a booster's plan keeps its pace.
    const bool kept = !turn->newBrick && !turn->gameOver;
    const bool wasFalling = isFalling;
    const float time = timeSinceMoveDown;
    ResetBoard();
    ShowPosition();
    if (kept) {
        isFalling = wasFalling;
        timeSinceMoveDown = time;
    }
    if (turn->gameOver) Lose();
}

// ---- boosters ----

Coords GameController_2048Bricks::CellOf(const Brick& brick) const {
    const auto* numbered = dynamic_cast<const NumberedBrick*>(&brick);
    for (std::int32_t x = 0; x < bricksCount.x && numbered; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (field.at(x, y) == numbered) return {x, y};
        }
    }
    return GetCoords(brick);
}

void GameController_2048Bricks::BoosterExecute(Component* target) {
    const BoosterType type = boosterType;
    Coords cell = GameMove::kNoCell;
    if (type != BoosterType::Undo) {
        const auto* brick = dynamic_cast<const Brick*>(target);
        if (!brick) return;
        cell = CellOf(*brick);
    }
    // The record holds the turn's end since the landing: the booster acts on that board,
    // and what the turn still had to show is skipped. Undo shows the board before it.
    if (type != BoosterType::Undo) FinishPlan();
    std::optional<Plan> plan = model_->Boost(type, cell);
    // A booster that finds nothing to act on is not spent and stays armed.
    if (!plan) return;
    if (plan->restored) {
        ResetBoard();
        ShowPosition();
        SaveGame();
        UserProgress::Current().Save();
    } else {
        Commit(*plan);
    }
    // The clear starts before the booster is reported used: the panel's disarming then
    // finds the cleared bricks gone from the board and leaves them lifted as they go.
    if (!plan->restored) Play(std::make_shared<const Plan>(std::move(*plan)));
    BoostersController::Instance().OnBoosterProceeded(true);
}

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

// ---- last chance ----

void GameController_2048Bricks::LastChance(const brickyard::LastChance& lastChance) {
    FinishPlan();
    std::optional<Plan> plan = model_->LastChance(lastChance);
    if (!plan) return;
    if (lastChance.LastChanceType == LastChanceType::LinesHorizontal ||
        lastChance.LastChanceType == LastChanceType::LinesVertical) {
        // Logged as the board's line clears log an authored count beyond the board.
        LinesCount(lastChance, lastChance.LastChanceType == LastChanceType::LinesHorizontal
                                   ? bricksCount.y
                                   : bricksCount.x);
    }
    Commit(*plan);
    Play(std::make_shared<const Plan>(std::move(*plan)));
}

void GameController_2048Bricks::OnLastChanceCompleted() {
    // The last chance's plan plays to its end by itself (EndPlan): the lost mark goes and
    // the next brick comes, or the game is lost again.
}

// ---- helpers ----

void GameController_2048Bricks::SetRaycast(NumberedBrick& brick, bool on) {
    if (Image* body = brick.sprite.Get()) body->raycastTarget = on;
}

void GameController_2048Bricks::ShowNextNumber(std::int32_t number) {
    if (NumberedBrick* brick = nextBrick.Get()) {
        brick->SetNumber(number);
        brick->SetColorIndex(GetColorIndex(number));
    }
}

}  // namespace brickyard
