#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/BrickPath.h"
#include "framework/Callback.h"
#include "framework/GameState.h"
#include "games/merged/MergedLayout.h"
#include "games/merged/MergedModel.h"
#include "games/merged/MergedRules.h"
#include "platform/Coords.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"
#include "platform/Vec2.h"

namespace brickyard {

class GameObject;
class MergedBrick;
class NextBrickController;
class NumberedBrick;

// The merged game: a group of one or two numbered bricks waits beside a square board;
// the player drops it on free cells (a tap turns it). Every dropped brick that touches
// at least two more of its number pulls the whole group into its cell and goes up by
// one, and the raised brick is examined again, so merges chain. Above 7 a brick blows up
// with its eight neighbours. The game is lost when not even one brick fits.
//
// The rules are the model's (MergedModel): a drop, a booster or the last chance is decided
// there whole, stored at once with what it earns or spends, and then played on screen.
// The bricks here only show the model's position and play its plans.
class GameController_Merged : public BaseGameController<GameState> {
public:
    static constexpr std::int32_t MaxNumber = MergedRules::kMaxNumber;
    // Half the gap between the two bricks of a waiting pair, in the group's units.
    static constexpr float OffsetBetweenNextBricks = MergedLayout::kOffsetBetweenNextBricks;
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

    // True while a merge of the turn (its slide, pop or blast) is being shown.
    bool isAnimating = false;

    // ---- overrides ----
    void StartGame() override;
    void SaveGame() override;
    void LastChance(const brickyard::LastChance& lastChance) override;
    void OnLastChanceCompleted() override;
    void HighlightFigures(bool active) override;
    // Every booster is decided by the model and played here.
    void BoosterExecute(Component* target) override;
    void OnClearGame() override;
    // Whether the waiting group fits the board (mid-turn: the turn's end).
    bool AnythingFits() const override;

    void OnNextBrickClick(NextBrickController& controller);
    // The drop: the move the finger makes where it let go, played when the group fits.
    void OnNextBrickPointerUp(NextBrickController& controller);

    // The move of letting the group go with the finger at a screen point: the cell under
    // its first brick as it floats there, carried, and the turn the group has.
    GameMove MoveAt(Vec2 screenPoint) const;
    // Where the first brick of the group floats (world) while carried with the finger at
    // a screen point.
    Vec2 FirstBrickAt(Vec2 screenPoint) const;

    // The board's numbers at the end of what the model has decided, 0 for an empty cell.
    const MergedRules::Board& Numbers() const;
    // The group shown waiting, in group order (none while a turn plays).
    std::vector<std::int32_t> NextNumbers() const;
    // Whether a dropped group is still being shown merging.
    bool IsTurnRunning() const { return turn_ != nullptr; }
    const MergedModel& model() const { return *model_; }

protected:
    void Start() override;

private:
    using Turn = std::shared_ptr<const MergedModel::TurnPlan>;

    MergedModel::Rules Rules() const;
    // Shows what a start or an undo made of the record: logs, keeps an unresumable
    // record aside, and for a new game the start boosters and its first save.
    void Begun(const MergedModel::Start& start);
    // Forgets a turn cut short and every brick of the board, moving ones included, and
    // shows the model's position.
    void ShowPosition();
    void ResetBoard();
    MergedBrick& SpawnBrick(Coords coords, std::int32_t number);
    void SpawnNextBricks(const std::vector<std::int32_t>& numbers);
    // Where brick i of a waiting group of `count` stands in the waiting area, unturned.
    Vec2 GroupPosition(std::int32_t i, std::int32_t count) const;
    void DestroyNextBricks();
    void ShowTurnHint();

    // A decided turn: stored with its coins, then shown.
    void Commit(const MergedModel::TurnPlan& plan);
    void Play(Turn turn);
    void PlayMerge(const Turn& turn, std::size_t index);
    void OnGroupArrived(const Turn& turn, std::size_t index, Ref<NumberedBrick> target);
    // Ends the turn a moment after its last merge has been shown.
    Routine AwaitTurnEnd(Turn turn);
    void EndTurn(const Turn& turn);
    // Skips what the turn still had to show: the board shown is the model's.
    void SettleTurn();

    // The cell a booster's target stands for, none for a target of no cell.
    std::optional<Coords> TargetCell(Component* target) const;
    void PlayClear(const MergedModel::ClearPlan& plan, Callback done);

    std::unique_ptr<MergedModel> model_;
    // The turn being shown, from the drop to the next group.
    Turn turn_;
    std::optional<RoutineId> turnEnd_;
    bool mergesPlaying_ = false;
};

}  // namespace brickyard
