/*
 * Shows the Make-10 game by playing plans that the model has already decided. A drop, a booster
 * tap or a last chance asks the model for a plan, stores it with Commit and then plays it. The
 * merges run as a chain of callbacks: PlayMerges starts one, PlayMerge slides its bricks,
 * FinishMerge removes the result and calls PlayMerges for the next index, and EndPlan closes the
 * chain. chainRunning_ stays up for that whole walk. The callbacks share the plan through a shared
 * pointer, so it outlives the call that started it.
 */
#include "games/make10/GameController_Make10.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "framework/BoostersController.h"
#include "framework/Brick.h"
#include "framework/FigurePlacement.h"
#include "framework/FigureSlots.h"
#include "framework/MoveHelper.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/Saturating.h"
#include "framework/SoundCollection.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "framework/boosters/BoostersHelper.h"
#include "framework/boosters/RemoveFigure.h"
#include "games/make10/FiguresMake10.h"
#include "platform/Affine2.h"
#include "platform/GameObject.h"
#include "platform/Motion.h"
#include "platform/PreferenceStore.h"
#include "platform/RectTransform.h"

namespace brickyard {

namespace {

// The pause before a merge found by the board-wide check starts, and after the last
// brick of a merge arrives.
constexpr float kMergeDelay = 0.25f;
constexpr float kArrivalPause = 0.1f;
// A slot is laid out as two cells by two.
constexpr std::int32_t kSlotCells = 2;

}  // namespace

// Every merge pays its coin (the model counts them).
GameController_Make10::GameController_Make10() {
    coinProbability = 1.0f;
}

// ---- creation ----

void GameController_Make10::Start() {
    // The order matters. The counters must exist before StartGame, because UpdateCounters reads
    // their lists with at(), which throws on a missing entry. The game state must be taken before
    // it too, since the model is built over gameState.
    BuildEmptyBoard(emptyBrickPrefab);
    SpawnNumbersText();
    TakeGameState({Bounds()});
    FigureSlots::Listen(*this, figureControllers,
                        [this](FigureController& figure) { FigureOnPointerUp(figure); });
    StartGame();
}

// The index is the brick's number, and the colour index is one lower: number 1 has colour 0.
void GameController_Make10::SpawnBrick(Coords coords, std::int32_t index) {
    SpawnBrickInCell(coords, index, index - 1);
}

void GameController_Make10::SpawnNumbersText() {
    const Vec2 cell = GetBrickSize();
    const Vec2 board = fieldTransform->Size();
    columnNumbers.clear();
    rawNumbers.clear();
    // The counters stand a quarter of a cell past the board's edge. With 5 by 5 cells of 100, the
    // column counters get y = 525 and the row counters x = 525.
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        columnNumbers.emplace_back(SpawnText({CellPosition({x, 0}).x, board.y + cell.y * 0.25f}));
    }
    for (std::int32_t y = 0; y < bricksCount.y; ++y) {
        rawNumbers.emplace_back(SpawnText({board.x + cell.x * 0.25f, CellPosition({0, y}).y}));
    }
}

NumberCounter& GameController_Make10::SpawnText(Vec2 position) {
    if (!numbersParent) throw std::logic_error(name() + ": no parent for the line counters");
    auto& counter = Instantiate<NumberCounter>(Required(numberCounterPrefab, "counter template"),
                                               &numbersParent->gameObject());
    // Anchored to the parent's corner, so the position counts from there and not from its middle.
    counter.transform().SetAnchors({0, 0});
    counter.transform().anchoredPosition = position;
    return counter;
}

// The counters follow the bricks as the screen shows them, step by step through a plan.
void GameController_Make10::UpdateCounters() {
    // All the lines are summed from one snapshot of the field. A column holding 4 and 3 shows 7
    // against a maxNumber of 10.
    const Make10Rules::Values values = Values();
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        if (NumberCounter* counter = columnNumbers.at(static_cast<std::size_t>(x)).Get())
            counter->UpdateValue(Saturating::Clamp(Make10Rules::ColumnSum(values, x)), maxNumber);
    }
    for (std::int32_t y = 0; y < bricksCount.y; ++y) {
        if (NumberCounter* counter = rawNumbers.at(static_cast<std::size_t>(y)).Get())
            counter->UpdateValue(Saturating::Clamp(Make10Rules::RowSum(values, y)), maxNumber);
    }
}

// Reads the field and not the model, which is already at the end of the plan. A brick that has
// begun to merge has left the field, so it counts as 0 here while it is still sliding.
Make10Rules::Values GameController_Make10::Values() const {
    Make10Rules::Values values(bricksCount);
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (const NumberedBrick* brick = field.at(x, y).Get())
                values.at(x, y) = brick->Number();
        }
    }
    return values;
}

// ---- starting and resuming ----

Make10Model::Settings GameController_Make10::ModelRules() const {
    Make10Model::Settings rules;
    rules.size = bricksCount;
    // The slot count comes from the controllers, so a slot number in a plan is also an index into
    // figureControllers.
    rules.slots = static_cast<std::int32_t>(figureControllers.size());
    rules.bounds = Bounds();
    return rules;
}

void GameController_Make10::StartGame() {
    // Start fills in the problem when there is one to report; an empty text means there is no
    // record to keep aside.
    model_ = std::make_unique<Make10Model>(ModelRules(), gameState);
    std::string problem;
    Make10Plan start = model_->Start(&problem);
    // Kept before the new game is stored over it.
    if (!problem.empty())
        StoredRecord::KeepUnresumable(PreferenceStore::Instance(), GameId(), problem);
    PlayStart(std::make_shared<const Make10Plan>(std::move(start)));
}

void GameController_Make10::PlayStart(const Plan& plan) {
    ForgetPendingSteps();
    // Lowered by hand, because a plan cut off midway never reaches EndPlan, and a flag left up
    // would refuse every later drop.
    chainRunning_ = false;
    ClearField();
    // A new game has no merges to play. It returns without PlayRest, so the flag stays down and
    // the first drop is accepted at once.
    if (!plan->resumed) {
        ShowFigures(plan->figures);
        UpdateCounters();
        SetStartBoosters();
        Commit(*plan);
        return;
    }
    // The screen starts from the position before the merges still owed, while Commit stores the
    // one after them. If the plan also deals a new set, EndPlan puts it in place of the resumed
    // figures.
    ShowBoard(plan->resumedBoard);
    UpdateCounters();
    ShowFigures(plan->resumedFigures);
    Commit(*plan);
    PlayRest(plan, false);
}

void GameController_Make10::ClearField() {
    FigurePlacement::ClearBoardAndSlots(field, figureControllers);
}

void GameController_Make10::ShowBoard(const Grid<std::int32_t>& board) {
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            if (const std::int32_t v = board.at(x, y); v >= 1) SpawnBrick({x, y}, v);
        }
    }
}

// ---- figures ----

void GameController_Make10::ShowFigures(const std::vector<Make10Figure>& shown) {
    // Slots beyond the end of a shorter list keep -1 and no turn. A used slot is recorded but not
    // emptied here, so its bricks must already be gone.
    figures.assign(figureControllers.size(), -1);
    figureRotations.assign(figureControllers.size(), 0.0f);
    for (std::size_t i = 0; i < figureControllers.size() && i < shown.size(); ++i) {
        figures[i] = shown[i].shape;
        figureRotations[i] = shown[i].rotation;
        if (shown[i].Used()) continue;
        FigureController& slot = *figureControllers[i];
        // Whatever the slot still holds goes first, so the new figure is not built on top of an
        // old one.
        RemoveFigure::Execute(slot);
        SpawnFigure(slot, shown[i].shape, shown[i].rotation, shown[i].numbers);
    }
}

void GameController_Make10::SpawnFigure(FigureController& figure, std::int32_t figureIndex,
                                        float rotation, const std::vector<std::int32_t>& numbers) {
    // A used slot's shape of -1 must not get here: cast to an unsigned index it becomes huge, and
    // at() throws.
    const FiguresMake10::Shape& shape =
        FiguresMake10::Figures().at(static_cast<std::size_t>(figureIndex));
    // Counts the bricks in the order Build makes them. A corner of three with the numbers 2, 5, 1
    // gets them in turn, with the colours 1, 4, 0. A list shorter than the shape's bricks throws.
    std::size_t k = 0;
    FigureSlots::Build(figure, Required(brickPrefab, "brick template"), shape, rotation, kSlotCells,
                       [&numbers, &k](NumberedBrick& brick) {
                           const std::int32_t n = numbers.at(k++);
                           brick.SetNumber(n);
                           brick.SetColorIndex(n - 1);
                       });
}

// Needs a figure whose first brick still exists, which FigureOnPointerUp checks before it calls.
// The cell goes to the model as it is, and the model decides whether the figure may lie there.
Coords GameController_Make10::DropCell(const FigureController& figure) const {
    // Carried, the slot stands at full scale where the finger puts it, its float above
    // the finger included; its first brick keeps its place in the slot's layout.
    const RectTransform& slot = figure.slotRect();
    const RectTransform& first = figure.bricks.front()->rectTransform();
    // Taking the anchored offset from the local position leaves the anchor's own place in the
    // parent. With local (150, -300) and anchored (50, 0) the anchor is (100, -300); a target of
    // (60, 400) and an offset of (0, 80) then carry the slot to (160, 180).
    const Vec2 anchor = slot.localPosition() - slot.anchoredPosition;
    const Vec2 carried = anchor + figure.targetPosition() + figure.offset();
    const RectTransform* parent = slot.parent();
    const Affine2 parentToWorld = parent ? parent->LocalToWorld() : Affine2{};
    // Applied from right to left: the brick's place is turned with the slot, moved to the carried
    // point, then taken into world space. Swapping the turn and the move would swing the carried
    // point itself around the parent's origin.
    const Affine2 carriedToWorld =
        parentToWorld * Affine2::Translate(carried) * Affine2::RotateDegrees(slot.localRotation);
    return BrickPositionToCoords(carriedToWorld.Apply(first.localPosition()), first.pivot);
}

void GameController_Make10::FigureOnPointerUp(FigureController& figure) {
    // One plan at a time: the figure glides home and may be dropped once it ends.
    if (chainRunning_ || figure.bricks.empty() || figure.bricks.front().IsNull()) return;
    const int slot = FigureSlots::IndexOf(figureControllers, figure);
    // A refused drop comes back empty, before anything on screen or in the record has changed.
    std::optional<Make10Plan> placed = model_->Place(slot, DropCell(figure));
    if (!placed) return;
    const Plan plan = std::make_shared<const Make10Plan>(std::move(*placed));
    Commit(*plan);
    // The model has scored the placement already; the landing only moves the bricks.
    GameState landing;
    FigureSlots::Land(*this, landing, figure, plan->placed);
    soundCollection->GetSfx(SoundId::Landing)->Play();
    FigureSlots::Release(figureControllers, figures, figure);
    // The merges look their bricks up in the field, so they can start only after the landing has
    // put them there.
    PlayRest(plan, false);
}

// ---- a decided plan: stored, then played ----

void GameController_Make10::Commit(const Make10Plan& plan) {
    UserProgress& progress = UserProgress::Current();
    const ProgressBatch batch;  // the position and the coins it paid in one write
    if (plan.coins > 0) {
        // The coins are set before the game is saved so that this save takes them along. With 40
        // coins and a plan paying 2 the total becomes 42; a total at its limit stays there and
        // does not wrap.
        progress.SetCoinsWithNextGameSave(Saturating::Add(progress.Coins(), plan.coins));
    }
    progress.SaveGameState(GameId());
}

void GameController_Make10::PlayRest(const Plan& plan, bool afterLastChance) {
    chainRunning_ = true;
    // With no merges in the plan the callback runs at once, so EndPlan has finished before this
    // call returns.
    PlayMerges(plan, 0, [this, plan, afterLastChance] { EndPlan(plan, afterLastChance); });
}

// A RemoveFigure plan is left out of the deal below because BoosterExecute shows its new set
// before the merges; showing it again would rebuild the same figures.
void GameController_Make10::EndPlan(const Plan& plan, bool afterLastChance) {
    chainRunning_ = false;
    // A set dealt at the end of a turn shows once its merges are over.
    if (plan->dealt && plan->kind != Make10Plan::Kind::RemoveFigure) ShowFigures(plan->figures);
    UpdateCounters();
    LoseWhenNothingFits(*gameState, afterLastChance);
}

// Walks the merges by index through callbacks, not in a loop. For two merges the calls come with
// index 0, 1 and 2, and the last one finds nothing left and runs the callback that ends the plan.
void GameController_Make10::PlayMerges(const Plan& plan, std::size_t index, Callback done) {
    if (index == plan->merges.size()) {
        done();
        return;
    }
    if (!plan->merges[index].afterPause) {
        PlayMerge(plan, index, std::move(done));
        return;
    }
    MoveHelper::DelayedCall(*this, kMergeDelay, Later([this, plan, index, done = std::move(done)] {
        PlayMerge(plan, index, done);
    }));
}

void GameController_Make10::PlayMerge(const Plan& plan, std::size_t index, Callback done) {
    const Make10Merge& merge = plan->merges[index];
    const Ref<NumberedBrick> target = field.at(merge.target);
    // A missing target skips this merge but keeps the chain going; stopping here would leave
    // chainRunning_ up for good.
    if (target.IsNull()) {
        PlayMerges(plan, index + 1, std::move(done));
        return;
    }
    // The merging bricks leave the field before they move. The model's board no longer has them,
    // and the counters must not count them once this merge is over.
    field.at(merge.target) = nullptr;
    // The target takes the full sum at once, before the others arrive: with a maxNumber of 10 it
    // shows 10 in colour 9.
    target->SetNumber(maxNumber);
    target->SetColorIndex(maxNumber - 1);
    target->transform().SetAsLastSibling();

    std::vector<BrickPath> paths;
    paths.reserve(merge.paths.size());
    for (const std::vector<Coords>& path : merge.paths) {
        // A path begins with the cell its brick stands in, so it must hold at least one cell. An
        // empty cell still gives an entry, which the animation passes over.
        const Ref<NumberedBrick> brick = field.at(path.front());
        field.at(path.front()) = nullptr;
        if (NumberedBrick* sliding = brick.Get()) sliding->SetColorIndex(maxNumber - 1);
        paths.push_back({brick, path});
    }
    StartCoroutine(AnimateMerge(std::move(paths), Later([this, plan, index, target, done] {
                                    FinishMerge(plan, index, target, done);
                                })));
}

// The paths and the callback are taken by value so that they live in the coroutine while it waits.
Routine GameController_Make10::AnimateMerge(std::vector<BrickPath> paths, Callback finish) {
    std::vector<Ref<NumberedBrick>> sliding;
    for (BrickPath& path : paths) {
        NumberedBrick* brick = path.brick.Get();
        if (!brick) continue;
        sliding.push_back(path.brick);
        brick->DisableNumber();
        // Copied before the path is moved away below, so the callback still has a brick to
        // destroy.
        const Ref<NumberedBrick> done = path.brick;
        AnimateMerge(std::move(path), [done] {
            if (NumberedBrick* arrived = done.Get()) arrived->Destroy();
        });
    }
    // Every brick is destroyed on arrival. The wait is a named local, as a temporary
    // with a capturing condition is destroyed twice by some compilers' coroutines.
    const WaitUntil arrived{[&sliding] {
        // An empty list counts as arrived, so a merge with nothing to slide goes straight on to
        // the pause. A brick that vanished some other way counts too, and cannot hold up the
        // chain.
        return std::all_of(sliding.begin(), sliding.end(), [](const Ref<NumberedBrick>& b) {
            const NumberedBrick* brick = b.Get();
            return !brick || brick->IsDestroyed();
        });
    }};
    co_await arrived;
    co_await WaitForSeconds{Motion::Duration(kArrivalPause)};
    finish();
}

// Without a brick the callback is dropped. The coroutine does not depend on it: it skips missing
// bricks, and its wait watches the bricks themselves.
void GameController_Make10::AnimateMerge(BrickPath path, Callback onComplete) {
    NumberedBrick* brick = path.brick.Get();
    if (!brick) return;
    std::vector<Vec2> positions;
    positions.reserve(path.path.size());
    for (const Coords c : path.path) positions.push_back(CellPosition(c));
    brick->DoLocalPath(std::move(positions), std::move(onComplete));
}

void GameController_Make10::FinishMerge(const Plan& plan, std::size_t index,
                                        Ref<NumberedBrick> target, Callback done) {
    // If the target vanished during the slide, the sound and the coin effect are left out and the
    // next merge follows.
    NumberedBrick* brick = target.Get();
    if (!brick) {
        PlayMerges(plan, index + 1, std::move(done));
        return;
    }
    soundCollection->GetSfx(SoundId::Merging)->Play();
    brick->DoMergingAnimation(Later([this, plan, index, target, done] {
        // Looked up again, as the brick may have gone while its animation ran. The effect uses the
        // brick's rectangle, so it comes before Destroy. It pays nothing itself: Commit has
        // already added the plan's coins.
        if (NumberedBrick* merged = target.Get()) {
            ShowCoinEffect(&merged->rectTransform());
            merged->Destroy();
        }
        UpdateCounters();
        PlayMerges(plan, index + 1, done);
    }));
}

// ---- the end of the game ----

bool GameController_Make10::AnythingFits() const {
    // Before StartGame has made a model the answer is yes, so an early check cannot count as a
    // loss.
    return !model_ || model_->AnythingFits();
}

// ---- saving ----

// The record holds the model's position after every plan; this stores it as it is.
void GameController_Make10::SaveGame() {
    UserProgress::Current().SaveGameState(GameId());
}

// ---- boosters and the last chance ----

std::optional<Coords> GameController_Make10::CellOf(const Brick& brick) const {
    if (const auto* numbered = dynamic_cast<const NumberedBrick*>(&brick)) {
        for (std::int32_t x = 0; x < field.Width(); ++x) {
            for (std::int32_t y = 0; y < field.Height(); ++y) {
                if (field.at(x, y) == numbered) return Coords{x, y};
            }
        }
    }
    // An empty-cell tile stands where the board's layout puts its cell.
    const Vec2 at = brick.rectTransform().anchoredPosition;
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            if (CellPosition({x, y}) == at) return Coords{x, y};
        }
    }
    // No cell means no move: TargetMove passes the empty result on and the tap is ignored.
    return std::nullopt;
}

// Turns the tapped object into the part of a move the armed booster needs: nothing for an undo, a
// slot index for removing a figure, a cell for the rest. An object of the wrong kind fails its
// cast and gives no move.
std::optional<GameMove> GameController_Make10::TargetMove(Component* target) const {
    GameMove move;
    switch (boosterType) {
        case BoosterType::Undo:
            return move;
        case BoosterType::RemoveFigure: {
            const auto* figure = dynamic_cast<const FigureController*>(target);
            if (!figure) return std::nullopt;
            move.piece = FigureSlots::IndexOf(figureControllers, *figure);
            return move;
        }
        default: {
            const auto* brick = dynamic_cast<const Brick*>(target);
            if (!brick) return std::nullopt;
            const std::optional<Coords> cell = CellOf(*brick);
            if (!cell) return std::nullopt;
            move.cell = *cell;
            return move;
        }
    }
}

void GameController_Make10::BoosterExecute(Component* target) {
    if (chainRunning_) return;
    const std::optional<GameMove> move = TargetMove(target);
    if (!move) return;
    // A booster that finds nothing to act on is not spent: it stays armed for the next
    // tap, and no undo point is left behind.
    std::optional<Make10Plan> made = model_->UseBoosterPlan(boosterType, *move);
    if (!made) return;
    const Plan plan = std::make_shared<const Make10Plan>(std::move(*made));
    switch (plan->kind) {
        case Make10Plan::Kind::Undo:
            OnClearGame();
            // PlayStart commits the plan itself, so this case has no Commit of its own.
            PlayStart(plan);
            UserProgress::Current().Save();
            break;
        case Make10Plan::Kind::RemoveFigure: {
            Commit(*plan);
            const auto slot = static_cast<std::size_t>(plan->slot);
            RemoveFigure::Execute(*figureControllers.at(slot));
            // The slot is marked as used first; when a new set was dealt, ShowFigures then
            // overwrites the marks of all the slots.
            figures.at(slot) = -1;
            if (plan->dealt) ShowFigures(plan->figures);
            PlayRest(plan, false);
            break;
        }
        default:
            Commit(*plan);
            PlayClear(plan, false);
            break;
    }
    // Reached only when the model accepted the booster; the early returns above leave without
    // reporting it.
    BoostersController::Instance().OnBoosterProceeded(true);
}

void GameController_Make10::PlayClear(const Plan& plan, bool afterLastChance) {
    // Raised here and not left to PlayRest, which after a blast runs later; a drop in between
    // would start a second plan.
    chainRunning_ = true;
    if (plan->explodes) {
        // The blast takes its centre now and its area a moment later; what it leaves
        // merges once its effect is over.
        AnimateDestroy(plan->centre, [this, plan, afterLastChance] {
            if (afterLastChance) UpdateCounters();
            PlayRest(plan, afterLastChance);
        });
        return;
    }
    for (const Coords c : plan->cleared) BoostersHelper::DestroyBrick(field, c);
    // After a last chance the sums are refreshed before the merges; otherwise they wait for the
    // first finished merge or EndPlan.
    if (afterLastChance) UpdateCounters();
    PlayRest(plan, afterLastChance);
}

void GameController_Make10::LastChance(const brickyard::LastChance& lastChance) {
    const Plan plan = std::make_shared<const Make10Plan>(model_->LastChancePlan(lastChance));
    Commit(*plan);
    // The true is handed down to EndPlan, which passes it to the loss check.
    PlayClear(plan, true);
}

// The last chance is played whole by LastChance; nothing is left to do after it.
void GameController_Make10::OnLastChanceCompleted() {}

// ---- hooks of the base ----

void GameController_Make10::HighlightFigures(bool active) {
    FigurePlacement::HighlightFigures(*this, figureControllers, active);
}

void GameController_Make10::OnClearGame() {
    // Empties the slots alone; on an undo the board's bricks go when PlayStart calls ClearField.
    FigureSlots::RemoveAll(figureControllers);
}

const std::string& GameController_Make10::GameId() const {
    // The object's name is the key the game is saved under, so renaming the object leaves the
    // earlier record behind under the old name.
    return gameObject().name();
}

}  // namespace brickyard
