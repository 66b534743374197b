#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BoosterType.h"
#include "framework/BrickPath.h"
#include "framework/BrickField.h"
#include "framework/Callback.h"
#include "framework/LastChance.h"
#include "framework/ProgressBatch.h"
#include "framework/RecordRange.h"
#include "framework/UserProgress.h"
#include "platform/Component.h"
#include "platform/Coords.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "platform/Vec2.h"

namespace brickyard {

class Animator;
class Brick;
class FigureController;
class GameState;
class NumberedBrick;
class RectTransform;
class SoundCollection;

template <class T = void>
class BaseGameController;

// What every board controller shares: the board and its geometry, neighbourhoods, the
// booster-target protocol, the last-chance actions, the explosion and the GameOver event.
// `BaseGameController<>` is the abstract base; `BaseGameController<T>` adds the game's
// state record and the default booster execution.
template <>
class BaseGameController<void> : public Component {
public:
    // Raised when the game is lost; holds a do-nothing handler so it is raised unchecked.
    Event<> GameOver;

    // Authored ("Base fields").
    Coords bricksCount;
    Ref<RectTransform> fieldTransform;
    const Template* brickPrefab = nullptr;
    Ref<SoundCollection> soundCollection;
    float coinProbability = 0.0f;
    Ref<Animator> fieldAnimator;

    // Play state.
    BrickField field;
    bool isBoosterSelected = false;
    BoosterType boosterType = BoosterType::Undo;
    std::string destroyVfx = "DestroyVFX";

    int HighlightSortingOrder() const { return highlightSortingOrder_; }
    void SetHighlightSortingOrder(int order) { highlightSortingOrder_ = order; }

    // A game shown under its purchase offer is held: it takes no input, stores nothing
    // and (for a game that runs by itself) does not move, whatever the time scale.
    bool IsLocked() const { return locked_; }
    void SetLocked(bool locked) {
        locked_ = locked;
        OnLockChanged();
    }

    // ---- the virtual slots, in order ----
    virtual void StartGame() = 0;
    virtual void SaveGame() = 0;
    // The four edge neighbours on the board: above, below, left, right.
    virtual std::vector<Coords> GetAdjacentCoords(Coords coords) const;
    // The position of a brick's pivot relative to the board's lower-left corner.
    virtual Vec2 GetBrickPosition(Vec2 coords) const;
    virtual void LastChance(const brickyard::LastChance& lastChance);
    virtual void OnLastChanceCompleted() = 0;
    virtual void HighlightBoosterTarget(BoosterType type, bool active);
    virtual void HighlightField(bool active);
    virtual void HighlightBricks(bool active);
    virtual void HighlightFigures(bool active);
    // The target is whatever the player tapped (a brick, an empty-cell marker, a figure,
    // ...); null or the wrong kind skips the action.
    virtual void BoosterExecute(Component* target) = 0;
    virtual void SaveGameState() = 0;
    // Called once a booster has acted, and for an explosion once more when its blast has
    // cleared the neighbours; during the first of those two calls IsBoosterEffectPending()
    // is true, so a game that settles its board does so only on the second.
    virtual void OnBoostersComplete();
    virtual void OnFigureRemoved(FigureController& figure);
    virtual void OnClearGame();
    // Called by SetLocked; a game that runs by itself holds or releases its run here.
    virtual void OnLockChanged() {}

    // Whether anything the player is to place fits the board now. A game lost when
    // nothing does (the figure games) says; the others are never lost that way.
    virtual bool AnythingFits() const { return true; }

    // ---- the rest ----
    // Raises GameOver; the panel may offer a last chance only when `lastChanceOffered`.
    void OnGameOver(bool lastChanceOffered = true);
    // Whether the loss last raised may be answered by a last chance.
    bool IsLastChanceOffered() const { return lastChanceOffered_; }
    void SetStartBoosters();
    // The edge neighbours (through the virtual slot) and then the diagonals on the board.
    std::vector<Coords> GetAdjacentAreaCoords(Coords coords) const;
    Vec2 GetBrickSize() const;
    Vec2 GetWorldBrickSize() const;
    // The cell under a world position (not clamped to the board).
    Coords BrickPositionToCoords(Vec2 position, Vec2 pivot) const;
    Coords GetCoords(const Brick& brick) const;
    // Lifts the object above the booster blocker, or lowers it again.
    void SetSortingOrder(GameObject& object, bool active);
    // Every tap handler's first stop: while a booster is armed the tap becomes its target.
    void OnHighlightedTargetClick(Component* target);
    // Destroys the cell's brick now and its area 0.25 s later, with the explosion effect.
    void AnimateDestroy(Coords coords, Callback onComplete);
    void SpawnDestroyAnimation(Coords coords, Callback onComplete);
    // One draw against coinProbability. A win adds a coin (stored and announced) and,
    // given a place, shows the coin effect there beside the board for 1.5 s.
    bool TryWinCoin(const RectTransform* effectAt);
    // The same draw and coin without the effect, for a game that shows it later.
    bool DrawCoin();
    // One draw against a coin probability; a probability of 1 always wins.
    static bool DrawsCoin(float probability);
    // The coin effect beside the board over a place, for 1.5 s; nothing without a place.
    void ShowCoinEffect(const RectTransform* at);

    // The pivot of the brick template, which the position formula uses.
    Vec2 BrickPivot() const;
    // Where a brick of the cell stands, relative to the board's lower-left corner.
    Vec2 CellPosition(Coords coords) const;
    // Stands an object of the board (a brick, a tile, an effect) on the cell.
    void PlaceInCell(RectTransform& rect, Coords coords) const;
    // A tap on the brick (or tile) is the armed booster's target.
    void ListenToTaps(Brick& brick);
    // A new empty board of bricksCount: no bricks, and an empty-cell tile that takes
    // taps on every cell.
    void BuildEmptyBoard(const Template* emptyBrickPrefab);
    // A brick of the brick template on the cell, taking taps, held by the field.
    NumberedBrick& SpawnBrickInCell(Coords coords, std::int32_t number, std::int32_t colorIndex);
    // Destroys every numbered brick under the board, those still moving into a merge (on
    // screen but no longer on the board) included, and leaves an empty field.
    void ClearBoardBricks();
    // Walks the bricks to their target in lock-step, farthest first, so that all arrive
    // together; then they vanish and `completion` runs. An undo voids what is left.
    void AnimateMerge(std::vector<BrickPath> paths, Callback completion);
    // True from an explosion booster's action until its blast has ended.
    bool IsBoosterEffectPending() const { return boosterEffectPending_; }

protected:
    BaseGameController();
    // The authored template, or a caller error naming what is missing.
    const Template& Required(const Template* prefab, const char* what) const;
    // The default booster execution, shared by every record type.
    void ExecuteBooster(Component* target, GameState& gameState);
    // The rows or columns a line last chance clears on a side of `size` cells: its
    // LinesCount, kept on the board (an authored count beyond it is logged).
    static std::int32_t LinesCount(const brickyard::LastChance& lastChance, std::int32_t size);
    // Wraps a step that a timed routine calls later: it is dropped when the board has
    // been thrown away since (an undo rebuilds it), as it belongs to a board that no
    // longer exists.
    Callback Later(Callback step);
    // The game-over test of a game lost when nothing fits, after a move and after every
    // other change of its board or pieces (a booster, a piece thrown away, a resume, a
    // last chance): the record is marked lost and stored and GameOver raised. A last
    // chance answers one loss, so the board it leaves, lost again, offers none. True
    // when lost.
    bool LoseWhenNothingFits(GameState& gameState, bool afterLastChance = false);
    // Voids every step wrapped by Later so far.
    void ForgetPendingSteps() {
        ++generation_;
        boosterEffectPending_ = false;
    }

private:
    // Whether the armed booster would act on anything with this target.
    bool HasBoosterTarget(Component* target, const GameState& gameState) const;
    void RunBoosterAction(Component* target, GameState& gameState, bool& success);
    // The cell that holds the brick on the board (the one it is bound for while it walks).
    std::optional<Coords> BoundCell(const NumberedBrick& brick) const;
    // A tapped brick's cell: the one it is bound for, else the one under it.
    Coords TargetCell(const Brick& brick) const;

    int highlightSortingOrder_ = 100;
    bool locked_ = false;
    bool lastChanceOffered_ = true;
    // Bumped whenever the board is thrown away; steps wrapped before it are void.
    std::uint64_t generation_ = 0;
    bool boosterEffectPending_ = false;
};

template <class T>
class BaseGameController : public BaseGameController<> {
public:
    // The game's record, shared with the progress store's cache.
    std::shared_ptr<T> gameState;

    void BoosterExecute(Component* target) override { ExecuteBooster(target, *gameState); }
    // The booster's board is stored and, when nothing fits it any more, lost in the same
    // write; an explosion is tested once its blast is over.
    void OnBoostersComplete() override {
        const ProgressBatch batch;
        BaseGameController<>::OnBoostersComplete();
        if (!IsBoosterEffectPending()) LoseWhenNothingFits(*gameState);
    }
    void SaveGameState() override { gameState->SaveGameState(); }

protected:
    // The creation step every game shares: the record stored under the controller's name
    // (the game identifier), checked against the game's range (see RecordRange), made and
    // registered when there is none; then this game becomes the current one.
    void TakeGameState(typename T::Range range = {}) {
        UserProgress& progress = UserProgress::Current();
        gameState = progress.GetGameState<T>(name());
        if (gameState) gameState = RecordRange::Apply(progress, name(), gameState, range);
        if (!gameState && IsLocked()) {
            // Shown but not registered, so nothing is stored and the owned game starts
            // afresh, start boosters and all.
            gameState = std::make_shared<T>();
        } else if (!gameState) {
            gameState = std::make_shared<T>();
            progress.SetGameState(name(), gameState);
        }
        progress.SetCurrentGameId(name());
    }
};

}  // namespace brickyard
