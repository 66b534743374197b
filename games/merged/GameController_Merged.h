#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/BrickPath.h"
#include "framework/Callback.h"
#include "framework/GameState.h"
#include "games/merged/MergedRules.h"
#include "platform/Coords.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace brickyard {

class Brick;
class GameObject;
class MergedBrick;
class NextBrickController;
class NumberedBrick;

// The merged game: a group of one or two numbered bricks waits beside a square board;
// the player drops it on free cells (a tap turns it). Every dropped brick that touches
// at least two more of its number pulls the whole group into its cell and goes up by
// one, and the raised brick is examined again, so merges chain. Above 7 a brick blows up
// with its eight neighbours. The game is lost when not even one brick fits.
class GameController_Merged : public BaseGameController<GameState> {
public:
    static constexpr std::int32_t MaxNumber = MergedRules::kMaxNumber;
    // Half the gap between the two bricks of a waiting pair, in the group's units.
    static constexpr float OffsetBetweenNextBricks = 10.0f;
    // From the last merge of a turn to the next group.
    static constexpr float kTurnEndDelay = 0.1f;

    // One brick sliding into a merge: the cells it still steps through, the merge cell last.
    using BrickPath = brickyard::BrickPath;

    // Authored.
    std::int32_t bricksToMerge = 3;
    std::int32_t nextBrickMaxCount = 2;
    const Template* emptyBrickPrefab = nullptr;
    Ref<NextBrickController> nextBrickController;
    // A hint in the waiting area, shown while the group is a pair (it can be turned).
    Ref<GameObject> nextBrickAnimator;

    // True while any merge of the turn (a pass, its chain or a blast) is under way.
    bool isAnimating = false;

    // ---- overrides ----
    void StartGame() override;
    void SaveGame() override;
    void OnLastChanceCompleted() override;
    void HighlightFigures(bool active) override;
    // Removing the group is this game's own; every other kind is the base's.
    void BoosterExecute(Component* target) override;
    void OnClearGame() override;
    void OnFigureRemoved(FigureController& figure) override;
    // Whether the waiting group fits the board; mid-turn, the turn's end tells.
    bool AnythingFits() const override;
    // Deals a fresh group after the waiting one was thrown away.
    void OnFigureRemoved();
    // Resumes the stored game; false when there is none to resume (a group that is
    // missing leaves the stored bricks on the board).
    virtual bool LoadGame();

    // ---- own operations ----
    MergedBrick& SpawnBrick(Coords coords, std::int32_t number);
    // Fills the waiting group from the numbers or, with none, at random.
    void SpawnNextBricks(const std::vector<std::int32_t>& numbers = {});
    void OnNextBrickClick(NextBrickController& controller);
    // The drop: the group lands when every brick lies over a free cell.
    void OnNextBrickPointerUp(NextBrickController& controller);
    // One turn: each dropped brick, smallest number first, merges if it can; once every
    // merge has settled the next group is dealt, the game stored and tested for its end.
    Routine MergeBricks(std::vector<Ref<NumberedBrick>> list);
    void Merge(Coords coords, Callback onComplete);
    // One pass over the cells, reporting once its groups have arrived (and blown up);
    // each raised brick then chains a pass of its own with the same report.
    void Merge(const std::vector<Coords>& cells, Callback onComplete);
    // A brick above MaxNumber blows up with its neighbours before the report.
    void AnimateDestroyBrick(NumberedBrick& brick, Coords coords, Callback onComplete);
    void CheckGameOver();
    bool IsCanPlaceBricks(std::int32_t count) const;
    bool IsCanPlaceBricks(std::int32_t x, std::int32_t y, std::int32_t count) const;

    // The board's numbers, 0 for an empty cell.
    MergedRules::Board Numbers() const;
    // The waiting group's numbers, in group order.
    std::vector<std::int32_t> NextNumbers() const;
    // Whether a dropped group is still being merged.
    bool IsTurnRunning() const { return turnRunning_; }

protected:
    void Start() override;

private:
    struct Pass;

    MergedRules::Neighbours Neighbours() const;
    // Forgets a turn cut short and every brick of the board, moving ones included.
    void ResetBoard();
    void DestroyNextBricks();
    void ShowTurnHint();
    void OnGroupArrived(const std::shared_ptr<Pass>& pass, Ref<NumberedBrick> target, Coords coords,
                        std::vector<Coords> area);
    void OnGroupEnded(const std::shared_ptr<Pass>& pass);
    void EndTurn();
    // Merges under way; the turn ends when none is left.
    void BeginWork();
    void EndWork();
    std::vector<std::int32_t> StoredField() const;

    std::optional<RoutineId> turn_;
    // From the drop to the next deal (set before the turn's routine takes its first step).
    bool turnRunning_ = false;
    int pendingWork_ = 0;
};

}  // namespace brickyard
