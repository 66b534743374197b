/*
 * Runs the parts of a board game that do not depend on its record type: cell geometry, boosters,
 * last chances, merge walks and the coin draw. A tap on a brick or tile reaches
 * OnHighlightedTargetClick, which hands it to BoosterExecute while a booster is armed;
 * ExecuteBooster then checks the target, stores an undo point, acts on `field` and reports to
 * BoostersController. `field` is the logical board and changes ahead of the objects on screen,
 * which follow through delayed calls. Steps that must not outlive a board are wrapped by Later and
 * voided by ForgetPendingSteps, so that call has to come before an undo rebuilds the board.
 */
#include "framework/BaseGameController.h"

#include <algorithm>
#include <stdexcept>

#include "framework/BoostersController.h"
#include "framework/Brick.h"
#include "framework/EffectTemplates.h"
#include "framework/FigureController.h"
#include "framework/GameState.h"
#include "framework/MoveHelper.h"
#include "framework/NumberedBrick.h"
#include "framework/PlaySfx.h"
#include "framework/ProgressBatch.h"
#include "framework/Saturating.h"
#include "framework/SortingOrderApplier.h"
#include "framework/SoundCollection.h"
#include "framework/boosters/BoostersHelper.h"
#include "framework/boosters/ClearBrick.h"
#include "framework/boosters/ClearCrossLines.h"
#include "framework/boosters/ClearHorizontalLines.h"
#include "framework/boosters/ClearNumber.h"
#include "framework/boosters/ClearNumbers.h"
#include "framework/boosters/ClearVerticalLines.h"
#include "framework/boosters/Explosion.h"
#include "framework/boosters/RemoveFigure.h"
#include "framework/boosters/Undo.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/Motion.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

constexpr float kCoinVfxLifetime = 1.5f;

}  // namespace

BaseGameController<void>::BaseGameController() { GameOver.Subscribe([] {}); }

// The message carries the controller's name, so a template left unassigned is reported by game and
// by role instead of failing as a null dereference.
const Template& BaseGameController<void>::Required(const Template* prefab, const char* what) const {
    if (!prefab) throw std::logic_error(name() + ": no " + what);
    return *prefab;
}

// Bounds are those of `field`, not of bricksCount, so the field must already have the board's
// size. On a 5 by 5 board the corner (0, 0) yields just (0, 1) and (1, 0).
std::vector<Coords> BaseGameController<void>::GetAdjacentCoords(Coords c) const {
    std::vector<Coords> result;
    result.reserve(8);  // the area operation appends the diagonals
    const Coords candidates[] = {{c.x, c.y + 1}, {c.x, c.y - 1}, {c.x - 1, c.y}, {c.x + 1, c.y}};
    for (const Coords n : candidates) {
        if (field.InBounds(n)) result.push_back(n);
    }
    return result;
}

// The edge neighbours come through the virtual call, so a game that overrides it also changes the
// blast area, and a cell may then be listed twice. The centre is not added here; callers deal with
// it themselves.
std::vector<Coords> BaseGameController<void>::GetAdjacentAreaCoords(Coords c) const {
    std::vector<Coords> result = GetAdjacentCoords(c);
    const Coords diagonals[] = {{c.x - 1, c.y + 1}, {c.x + 1, c.y + 1}, {c.x - 1, c.y - 1}, {c.x + 1, c.y - 1}};
    for (const Coords n : diagonals) {
        if (field.InBounds(n)) result.push_back(n);
    }
    return result;
}

Vec2 BaseGameController<void>::BrickPivot() const { return brickPrefab ? brickPrefab->pivot() : Vec2{0.5f, 0.5f}; }

// Size in the board's local units: a 500 by 500 board of 5 by 5 cells gives 100 by 100. Neither
// side of bricksCount may be zero.
Vec2 BaseGameController<void>::GetBrickSize() const {
    const Vec2 size = fieldTransform->Size();
    return {size.x / static_cast<float>(bricksCount.x), size.y / static_cast<float>(bricksCount.y)};
}

// Corners 0 and 2 are the lower-left and upper-right ones, so their difference spans the board. It
// includes the scale of the parents, which is why world positions are converted with this size and
// not with GetBrickSize. The result holds for a board that is not rotated.
Vec2 BaseGameController<void>::GetWorldBrickSize() const {
    const auto corners = fieldTransform->GetWorldCorners();
    return {(corners[2].x - corners[0].x) / static_cast<float>(bricksCount.x),
            (corners[2].y - corners[0].y) / static_cast<float>(bricksCount.y)};
}

// With cells of 100 by 100 and a centred pivot, cell (2, 0) gives (250, 50). The coordinates are
// floats, so a place between two cells can be asked for as well.
Vec2 BaseGameController<void>::GetBrickPosition(Vec2 coords) const {
    const Vec2 size = GetBrickSize();
    const Vec2 pivot = BrickPivot();
    return {coords.x * size.x + size.x * pivot.x, coords.y * size.y + size.y * pivot.y};
}

Coords BaseGameController<void>::BrickPositionToCoords(Vec2 position, Vec2 pivot) const {
    const Vec2 size = GetWorldBrickSize();
    const Vec2 lowerLeft = fieldTransform->GetWorldCorners()[0];
    return {Mathf::RoundToInt((static_cast<double>(position.x) - lowerLeft.x - pivot.x * size.x) / size.x),
            Mathf::RoundToInt((static_cast<double>(position.y) - lowerLeft.y - pivot.y * size.y) / size.y)};
}

Coords BaseGameController<void>::GetCoords(const Brick& brick) const {
    return BrickPositionToCoords(brick.transform().position(), brick.transform().pivot);
}

void BaseGameController<void>::OnGameOver(bool lastChanceOffered) {
    // Set before the event is raised, so a handler that asks IsLastChanceOffered gets the answer
    // for this loss and not for the one before.
    lastChanceOffered_ = lastChanceOffered;
    GameOver.Raise();
}

bool BaseGameController<void>::LoseWhenNothingFits(GameState& gameState, bool afterLastChance) {
    if (AnythingFits()) return false;
    // The record is marked and saved before GameOver is raised, so its handlers meet a game
    // already recorded as lost.
    gameState.SetIsGameOver(true);
    UserProgress::Current().SaveGameState(name());
    OnGameOver(!afterLastChance);
    return true;
}

void BaseGameController<void>::SetStartBoosters() {
    // The start boosters come with a game the player owns, once, and are stored with the
    // new game's first board, which its start saves next: a game killed as it starts has
    // either both or neither.
    if (locked_) return;
    UserProgress::Current().WaitForNextGameSave();
    BoostersController::Instance().SetBoosters();
}

void BaseGameController<void>::SetSortingOrder(GameObject& object, bool active) {
    auto* applier = object.GetComponent<SortingOrderApplier>();
    // Added on first use, even when the object is being lowered, and kept on it for later
    // highlights.
    if (!applier) applier = &object.AddComponent<SortingOrderApplier>();
    if (active) {
        applier->SetSortingOrder(highlightSortingOrder_);
    } else {
        applier->Hide();
    }
}

void BaseGameController<void>::HighlightField(bool active) { SetSortingOrder(fieldTransform->gameObject(), active); }

void BaseGameController<void>::HighlightBricks(bool active) {
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            // Goes by the field, so empty cells are skipped and a brick that has already left the
            // board is not touched.
            if (NumberedBrick* brick = field.at(x, y).Get()) SetSortingOrder(brick->gameObject(), active);
        }
    }
}

// Empty by default, as this class holds no figures: arming RemoveFigure lifts nothing unless the
// game overrides this.
void BaseGameController<void>::HighlightFigures(bool) {}

// Called both to arm and to disarm. The type stored here is what HasBoosterTarget and
// RunBoosterAction later switch on, so it must match the booster the player chose.
void BaseGameController<void>::HighlightBoosterTarget(BoosterType type, bool active) {
    isBoosterSelected = active;
    boosterType = type;
    switch (type) {
        case BoosterType::Undo:
        case BoosterType::Explosion:
        case BoosterType::ClearHorizontalLine:
        case BoosterType::ClearVerticalLine:
            // These boosters lift the whole board because an empty-cell tile is a target for them
            // too: a blast or a line needs only a place, and an undo ignores its target. The two
            // below need a numbered brick, so they lift just the bricks.
            HighlightField(active);
            break;
        case BoosterType::ClearBrick:
        case BoosterType::ClearNumber:
            HighlightBricks(active);
            break;
        case BoosterType::RemoveFigure:
            HighlightFigures(active);
            break;
    }
}

void BaseGameController<void>::OnHighlightedTargetClick(Component* target) {
    if (!isBoosterSelected) return;
    soundCollection->GetSfx(SoundId::Destroying)->Play();
    // Every game's booster runs through here: its effect, the record after it and the
    // booster's spending reach the store in one transaction, so a kill never leaves one
    // without the others.
    const ProgressBatch batch;
    BoosterExecute(target);
}

void BaseGameController<void>::OnBoostersComplete() { SaveGame(); }

void BaseGameController<void>::OnFigureRemoved(FigureController&) {}

// Runs during an undo, after the field has been cleared and before the saved state is restored, so
// a game can drop whatever it keeps beside the field.
void BaseGameController<void>::OnClearGame() {}

void BaseGameController<void>::ExecuteBooster(Component* target, GameState& gameState) {
    // A booster that would find nothing to act on is not spent: it stays armed for the
    // next tap, and no undo point is left behind.
    if (!HasBoosterTarget(target, gameState)) return;
    // An undo goes back to a stored board, so it makes no undo point of its own, and it skips
    // OnBoostersComplete because it restarts the game through StartGame instead.
    const bool undo = boosterType == BoosterType::Undo;
    // Has to precede the action: the undo point must hold the board as it was before the booster
    // changed it.
    if (!undo) SaveGameState();
    bool success = true;
    RunBoosterAction(target, gameState, success);
    if (!undo) OnBoostersComplete();
    // Reported last, once the board has changed and been saved. `success` stays true for all
    // boosters but Undo, which supplies its own result.
    BoostersController::Instance().OnBoosterProceeded(success);
}

// Searches by identity, not by number or position. Nothing is returned for a brick that is no
// longer on the board, such as one already taken off by a blast.
std::optional<Coords> BaseGameController<void>::BoundCell(const NumberedBrick& brick) const {
    for (std::int32_t x = 0; x < field.Width(); ++x) {
        for (std::int32_t y = 0; y < field.Height(); ++y) {
            if (field.at(x, y) == &brick) return Coords{x, y};
        }
    }
    return std::nullopt;
}

Coords BaseGameController<void>::TargetCell(const Brick& brick) const {
    // A brick on its way somewhere is already bound for its cell: its position on screen
    // may be over a cell of its route.
    if (const auto* numbered = dynamic_cast<const NumberedBrick*>(&brick)) {
        if (const auto cell = BoundCell(*numbered)) return *cell;
    }
    // Reached by empty-cell tiles, which the field never holds, and by bricks that have left it.
    // The cell may lie outside the board, so HasBoosterTarget checks its bounds before use.
    return GetCoords(brick);
}

// The gate for RunBoosterAction, which dereferences its casts unchecked: a condition loosened here
// must be matched there. A null target makes all three casts null, so it is refused for every
// booster except Undo, which looks only at the saved boards.
bool BaseGameController<void>::HasBoosterTarget(Component* target,
                                                const GameState& gameState) const {
    const auto* brick = dynamic_cast<const Brick*>(target);
    const auto* numbered = dynamic_cast<const NumberedBrick*>(target);
    const auto holdsBrick = [this](Coords c) { return field.InBounds(c) && !field.at(c).IsNull(); };
    // Looks at `length` cells from `from`, moving by `step`. For row 2 of a board 5 wide it is
    // given (0, 2), (1, 0) and 5, and tests (0, 2) to (4, 2).
    const auto anyBrick = [&](Coords from, Coords step, std::int32_t length) {
        for (std::int32_t i = 0; i < length; ++i) {
            if (holdsBrick({from.x + step.x * i, from.y + step.y * i})) return true;
        }
        return false;
    };
    switch (boosterType) {
        case BoosterType::Undo:
            return !gameState.FieldSaves().empty();
        case BoosterType::ClearBrick:
            return numbered && BoundCell(*numbered);
        case BoosterType::ClearNumber:
            if (!numbered) return false;
            // The tapped brick need not be on the board itself; one brick there with the same
            // number is enough, since the action clears by number.
            for (std::int32_t x = 0; x < field.Width(); ++x) {
                for (std::int32_t y = 0; y < field.Height(); ++y) {
                    const NumberedBrick* inCell = field.at(x, y).Get();
                    if (inCell && inCell->Number() == numbered->Number()) return true;
                }
            }
            return false;
        case BoosterType::Explosion: {
            if (!brick) return false;
            const Coords cell = TargetCell(*brick);
            if (!field.InBounds(cell)) return false;
            const std::vector<Coords> area = GetAdjacentAreaCoords(cell);
            // A tap on an empty cell counts as long as some neighbour holds a brick.
            return holdsBrick(cell) || std::any_of(area.begin(), area.end(), holdsBrick);
        }
        case BoosterType::RemoveFigure: {
            const auto* figure = dynamic_cast<const FigureController*>(target);
            return figure && !figure->bricks.empty();
        }
        case BoosterType::ClearHorizontalLine:
            return brick && field.InBounds(TargetCell(*brick)) &&
                   anyBrick({0, TargetCell(*brick).y}, {1, 0}, field.Width());
        case BoosterType::ClearVerticalLine:
            return brick && field.InBounds(TargetCell(*brick)) &&
                   anyBrick({TargetCell(*brick).x, 0}, {0, 1}, field.Height());
    }
    // Each listed booster returns above; this answers for a value outside the enumeration.
    return false;
}

// Runs only on a target that HasBoosterTarget accepted.
void BaseGameController<void>::RunBoosterAction(Component* target, GameState& gameState, bool& success) {
    auto* brick = dynamic_cast<Brick*>(target);
    auto* numbered = dynamic_cast<NumberedBrick*>(target);
    switch (boosterType) {
        case BoosterType::Undo:
            // A pending explosion must not reach the restored board.
            ForgetPendingSteps();
            Undo::ClearGame(field);
            OnClearGame();
            // The only case that writes `success`. It runs after the old bricks are gone, so the
            // restored board starts from an empty field.
            success = Undo::Execute(gameState, [this] { StartGame(); });
            break;
        case BoosterType::ClearBrick:
            // HasBoosterTarget has already found this brick's cell, so the optional holds a value
            // here.
            ClearBrick::Execute(field, *BoundCell(*numbered));
            break;
        case BoosterType::ClearNumber:
            ClearNumber::Execute(field, numbered->Number());
            break;
        case BoosterType::Explosion:
            // Raised before the blast starts, because ExecuteBooster calls OnBoostersComplete as
            // soon as this returns and that call must see the blast as pending. If an undo voids
            // the callback below, ForgetPendingSteps lowers the flag in its place.
            boosterEffectPending_ = true;
            AnimateDestroy(TargetCell(*brick), [this] {
                // Lowered first, since the OnBoostersComplete that follows tests the flag to
                // decide whether to look for a loss.
                boosterEffectPending_ = false;
                OnBoostersComplete();
            });
            break;
        case BoosterType::RemoveFigure: {
            auto& figure = dynamic_cast<FigureController&>(*target);
            RemoveFigure::Execute(figure);
            OnFigureRemoved(figure);
            break;
        }
        case BoosterType::ClearHorizontalLine:
            ClearHorizontalLines::Execute(field, TargetCell(*brick).y, 1);
            break;
        case BoosterType::ClearVerticalLine:
            ClearVerticalLines::Execute(field, TargetCell(*brick).x, 1);
            break;
    }
}

std::int32_t BaseGameController<void>::LinesCount(const brickyard::LastChance& lastChance,
                                                  std::int32_t size) {
    // An authored line count larger than the board would index off it and leave a lost
    // game that the player paid an advertisement for; clear the whole board instead.
    if (lastChance.LinesCount > size) {
        Log::Error("LastChance: LinesCount " + std::to_string(lastChance.LinesCount) + " exceeds the board");
    }
    // A negative count becomes 0. On a side of 8 cells, 10 gives 8, 3 stays 3 and -1 gives 0.
    return std::clamp(lastChance.LinesCount, 0, size);
}

void BaseGameController<void>::LastChance(const brickyard::LastChance& lastChance) {
    const auto lines = [&](std::int32_t size) { return LinesCount(lastChance, size); };
    switch (lastChance.LastChanceType) {
        case LastChanceType::Numbers:
            ClearNumbers::Execute(field, lastChance.MaxNumber);
            break;
        case LastChanceType::CrossLines:
            ClearCrossLines::Execute(field);
            break;
        case LastChanceType::LinesHorizontal: {
            const std::int32_t count = lines(bricksCount.y);
            // Centres the band of rows: 3 rows on a board 8 high start at (8 - 3) / 2 = 2 and
            // cover rows 2 to 4. An odd remainder leaves the spare row on the high side.
            ClearHorizontalLines::Execute(field, (bricksCount.y - count) / 2, count);
            break;
        }
        case LastChanceType::LinesVertical: {
            const std::int32_t count = lines(bricksCount.x);
            ClearVerticalLines::Execute(field, (bricksCount.x - count) / 2, count);
            break;
        }
        case LastChanceType::Explosion:
            // Aims at the middle cell, (2, 2) on a 5 by 5 board and (4, 4) on an 8 by 8 one. This
            // case returns early because the game may go on only after the effect; the others
            // complete within this call.
            AnimateDestroy({bricksCount.x / 2, bricksCount.y / 2}, [this] { OnLastChanceCompleted(); });
            return;
    }
    OnLastChanceCompleted();
}

// Works in three stages: the centre brick goes now, the area's bricks are moved to a private field
// and exploded from there at 0.25 s, and `onComplete` is due at 1 s, after the blast.
void BaseGameController<void>::AnimateDestroy(Coords coords, Callback onComplete) {
    BoostersHelper::DestroyBrick(field, coords);
    const std::vector<Coords> area = GetAdjacentAreaCoords(coords);
    // The area leaves the board at once, so the board stored now is the one after the
    // blast; its bricks are only seen to go 0.25 s later. That step is not voided by a
    // rebuild: the bricks are no longer the board's, and nothing else would remove them.
    auto blast = std::make_shared<BrickField>(bricksCount);
    for (const Coords c : area) {
        // The hexagonal area names some cells twice.
        if (field.at(c).IsNull()) continue;
        // Moved to the same coordinates, so `area` is valid for both fields. The shared pointer
        // keeps this private field alive until the delayed call has run.
        blast->at(c) = field.at(c);
        field.at(c) = nullptr;
    }
    MoveHelper::DelayedCall(*this, 0.25f, [blast, area] { Explosion::Execute(*blast, area); });
    SpawnDestroyAnimation(coords, std::move(onComplete));
}

void BaseGameController<void>::SpawnDestroyAnimation(Coords coords, Callback onComplete) {
    // A weak handle, checked before use below, because the effect may be destroyed by something
    // else during its second on screen.
    Ref<GameObject> effect;
    if (const Template* vfx = Resources::LoadTemplate(destroyVfx)) {
        GameObject& made = Instantiate(*vfx, &fieldTransform->gameObject());
        RectTransform& rect = made.rectTransform();
        PlaceInCell(rect, coords);
        // Three cells each way cover the centre and its eight neighbours: cells of 100 give an
        // effect of 300.
        rect.sizeDelta = GetBrickSize() * 3.0f;
        effect = made;
    }
    // A missing effect template is logged by Resources; the game still goes on after the
    // effect's time, so a last chance never leaves the board stuck.
    MoveHelper::DelayedCall(*this, 1.0f, [effect, onComplete = Later(std::move(onComplete))] {
        if (GameObject* e = effect.Get()) Destroy(*e);
        onComplete();
    });
}

Vec2 BaseGameController<void>::CellPosition(Coords coords) const {
    return GetBrickPosition({static_cast<float>(coords.x), static_cast<float>(coords.y)});
}

void BaseGameController<void>::PlaceInCell(RectTransform& rect, Coords coords) const {
    // CellPosition measures from the board's lower-left corner, so the anchors must sit there for
    // the anchored position to mean the same place.
    rect.SetAnchors({0, 0});
    rect.anchoredPosition = CellPosition(coords);
}

void BaseGameController<void>::ListenToTaps(Brick& brick) {
    brick.PointerClick.Subscribe([this](Brick& tapped) { OnHighlightedTargetClick(&tapped); },
                                 *this);
}

void BaseGameController<void>::BuildEmptyBoard(const Template* emptyBrickPrefab) {
    // Replaces the field without destroying the bricks it referred to; ClearBoardBricks is the
    // call that removes those. The tiles made below are not entered in the field, so a null cell
    // still means an empty one.
    field = BrickField(bricksCount);
    const Template& tile = Required(emptyBrickPrefab, "empty-cell template");
    for (std::int32_t x = 0; x < bricksCount.x; ++x) {
        for (std::int32_t y = 0; y < bricksCount.y; ++y) {
            auto& cell = Instantiate<Brick>(tile, &fieldTransform->gameObject());
            PlaceInCell(cell.rectTransform(), {x, y});
            ListenToTaps(cell);
        }
    }
}

NumberedBrick& BaseGameController<void>::SpawnBrickInCell(Coords coords, std::int32_t number,
                                                          std::int32_t colorIndex) {
    auto& brick = Instantiate<NumberedBrick>(Required(brickPrefab, "brick template"),
                                             &fieldTransform->gameObject());
    PlaceInCell(brick.rectTransform(), coords);
    brick.SetNumber(number);
    brick.SetColorIndex(colorIndex);
    ListenToTaps(brick);
    // Overwrites whatever the cell referred to, so the cell should be empty: a brick held there
    // before would remain on screen without belonging to the board.
    field.at(coords) = brick;
    return brick;
}

void BaseGameController<void>::ClearBoardBricks() {
    // Goes through the board's children and not the field, because a merging brick may have left
    // the field already. Objects without a NumberedBrick stay in place.
    for (const Ref<GameObject>& child : fieldTransform->gameObject().Children()) {
        if (GameObject* object = child.Get(); object && object->GetComponent<NumberedBrick>()) {
            Destroy(*object);
        }
    }
    field = BrickField(bricksCount);
}

// Each call moves the bricks with the longest remaining path by one cell, then calls itself with
// what is left. With paths of 3 and 1, the first brick walks alone for two steps and both take the
// third together. The front of a path is the next cell to enter.
void BaseGameController<void>::AnimateMerge(std::vector<BrickPath> paths, Callback completion) {
    std::stable_sort(paths.begin(), paths.end(), [](const BrickPath& a, const BrickPath& b) {
        return a.path.size() > b.path.size();
    });
    const std::size_t longest = paths.empty() ? 0 : paths.front().path.size();
    // All paths are used up, or there were none at all: the bricks vanish and the completion runs
    // within this call.
    if (longest == 0) {
        for (const BrickPath& p : paths) {
            if (NumberedBrick* brick = p.brick.Get()) brick->Destroy();
        }
        if (completion) completion();
        return;
    }
    // Every move of this step is taken off its path before the first starts, since a move
    // no longer than a frame arrives inside the call that starts it.
    struct Move {
        Ref<NumberedBrick> brick;
        Vec2 to;
    };
    std::vector<Move> moves;
    for (BrickPath& p : paths) {
        // Bricks with shorter paths wait until the others are as near to the target as they are.
        if (p.path.size() != longest) continue;
        moves.push_back({p.brick, CellPosition(p.path.front())});
        p.path.erase(p.path.begin());
    }
    // The remaining paths and the counter are shared because `arrived` is copied into a callback
    // for each moving brick, and all copies must count down the same number.
    auto rest = std::make_shared<std::vector<BrickPath>>(std::move(paths));
    auto pending = std::make_shared<std::size_t>(moves.size());
    auto arrived = [this, rest, pending, completion = std::move(completion)] {
        // Only the last arrival goes on, so the next step never starts while a brick of this one
        // is still moving.
        if (--*pending == 0) AnimateMerge(std::move(*rest), completion);
    };
    for (const Move& move : moves) {
        if (NumberedBrick* brick = move.brick.Get()) {
            // After a rebuild these arrivals are dropped, so the count stays above zero and
            // neither the next step nor the completion runs on the new board.
            brick->DoLocalMove(move.to, Later(arrived));
        } else {
            // A brick that no longer exists counts as arrived; otherwise the count would never
            // reach zero and the merge would stop halfway.
            arrived();
        }
    }
}

Callback BaseGameController<void>::Later(Callback step) {
    // Holds a Ref and the current generation. A step wrapped at generation 4 is dropped once
    // ForgetPendingSteps has made it 5, and also when the controller itself is gone. An empty step
    // is allowed and does nothing.
    return
        [self = Ref<BaseGameController<>>(this), generation = generation_, step = std::move(step)] {
            BaseGameController<>* game = self.Get();
            if (game && game->generation_ == generation && step) step();
        };
}

// The comparison is strict, so a probability of 0 does not win even on a draw of 0.
bool BaseGameController<void>::DrawsCoin(float probability) {
    const float draw = Random::Value();
    // The draw may land on 1 itself, which a certain coin must not miss.
    return draw < probability || probability >= 1.0f;
}

// The result tells whether a coin was won, not whether its effect could be shown.
bool BaseGameController<void>::TryWinCoin(const RectTransform* effectAt) {
    if (!DrawCoin()) return false;
    ShowCoinEffect(effectAt);
    return true;
}

bool BaseGameController<void>::DrawCoin() {
    if (!DrawsCoin(coinProbability)) return false;
    UserProgress& progress = UserProgress::Current();
    // Stored with the board the move leaves, which the game saves next.
    progress.SetCoinsWithNextGameSave(Saturating::Add(progress.Coins(), 1));
    return true;
}

void BaseGameController<void>::ShowCoinEffect(const RectTransform* at) {
    if (!at) return;
    // A missing effect is logged by Resources; the coin is won all the same.
    const Template* coin = Resources::LoadTemplate(EffectTemplates::kCoinVfx);
    // The effect hangs from the board's parent, so ClearBoardBricks, which goes through the
    // board's own children, does not meet it. A board without a parent shows no effect.
    RectTransform* boardParent = fieldTransform->parent();
    if (!coin || !boardParent) return;
    GameObject& effect = Instantiate(*coin, &boardParent->gameObject());
    // Placed by world position, because `at` may sit under a different parent and its anchored
    // position would then mean another place.
    effect.rectTransform().SetPosition(at->position());
    Destroy(effect, Motion::Duration(kCoinVfxLifetime));
}

}  // namespace brickyard
