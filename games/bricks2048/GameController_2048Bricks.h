#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/BrickPath.h"
#include "framework/Callback.h"
#include "framework/HoldSet.h"
#include "games/bricks2048/Bricks2048Rules.h"
#include "games/bricks2048/GameState2048Bricks.h"
#include "platform/Coords.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace brickyard {

class Brick;
class GameObject;
class NumberedBrick;
class RectTransform;

// The 2048-bricks game: one brick at a time enters at the top of the middle column and
// falls a cell at a time; the player shifts it, sends it to a tapped column or drops it
// fast. Where it lands, every group of two or more equal bricks around it slides into
// one brick, its number times the power of two nearest to the group's size; hanging
// bricks then fall and are tested again, so merges chain. The game is lost when, after
// a turn, the spawn cell is still taken.
//
// The fall and the player's commands stop while anything holds them (`holds`): a
// landing, a merge, a settle, a blast, an armed Undo, a lost game. Each holder releases
// only its own hold, so the brick moves again only once none is left.
class GameController_2048Bricks : public BaseGameController<GameState2048Bricks> {
public:
    // What stops the fall and the input.
    enum class Hold : std::uint8_t {
        Landing,    // the falling brick's landing animation
        Merge,      // merge passes, from the first to the one that merges nothing
        Settle,     // hanging bricks falling
        Blast,      // an explosion whose neighbours have not gone yet
        ArmedUndo,  // the Undo booster waits for its Down
        GameOver,   // the game is lost
    };

    // One merging brick on its way: the cells still to step through, the target last.
    using BrickPath = brickyard::BrickPath;

    // Authored.
    float speed = 1.5f;       // cells per second
    float fallSpeed = 25.0f;  // cells per second after Down
    Ref<RectTransform> fieldBackGround;
    Ref<GameObject> nextBrickPoint;
    Ref<GameObject> columnsParent;
    const Template* columnPrefab = nullptr;
    bool spawnColumns = true;

    // Play state.
    Ref<NumberedBrick> nextBrick;
    Ref<NumberedBrick> currentBrick;
    Coords currentBrickCoords;
    float timeSinceMoveDown = 0.0f;
    bool isFalling = false;
    HoldSet<Hold> holds;

    // Whether anything stops the fall and the input.
    bool IsAnimating() const { return holds.Any(); }
    // The falling brick, or null between a landing and the next brick (and once lost).
    NumberedBrick* CurrentBrick() const;
    Coords SpawnCell() const { return Bricks2048Rules::SpawnCell(bricksCount); }

    // ---- overrides ----
    void StartGame() override;
    void SaveGame() override;
    void LastChance(const brickyard::LastChance& lastChance) override;
    void OnLastChanceCompleted() override;
    void HighlightBoosterTarget(BoosterType type, bool active) override;
    void HighlightField(bool active) override;
    void HighlightBricks(bool active) override;
    void OnClearGame() override;
    void OnBoostersComplete() override;
    // Resumes the stored game; false when there is none (logged when one was stored but
    // cannot be resumed).
    virtual bool LoadGame();

    // ---- own operations ----
    static std::int32_t GetRandomNumber() { return Bricks2048Rules::GetRandomNumber(); }
    static std::int32_t GetColorIndex(std::int32_t number) {
        return Bricks2048Rules::GetColorIndex(number);
    }
    NumberedBrick& SpawnBrick(Coords coords, std::int32_t number);
    void SpawnNextBrick();
    void SpawnStartingBricks();
    void SpawnColumns();

    void OnLeft();
    void OnRight();
    void OnDown();
    void OnTapMove(std::int32_t column);
    void Move(std::int32_t column);
    void MoveHorizontally(std::int32_t delta);
    void MoveDown();

    // One merge pass over the cells; passes chain until one merges nothing, which calls
    // onComplete.
    void Merge(const std::vector<Coords>& cells, Callback onComplete);
    // Lets hanging bricks fall and reports the cells where they landed.
    void Normalize(std::function<void(std::vector<Coords>)> report);

    // The landed bricks' numbers, 0 for an empty cell.
    Bricks2048Rules::Values Values() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct MergePass;

    Bricks2048Rules::Neighbours Neighbours() const;
    bool BoardBusy() const;

    // Forgets everything a running turn left behind: pending steps, holds of the board,
    // bricks on their way, the falling brick.
    void ResetBoard();
    // Runs the fall each frame, as a steady routine or, after Down, as one that `settle`
    // waits for.
    void StartFall(bool fast);
    void FallFrame();
    void Land();
    void OnLanded();
    void EndTurn();
    void SpawnOrLose();
    void PutFallingBrickOnBoard();
    void ShowNextNumber(std::int32_t number);

    // Settles the board, then merges what fell, chaining until nothing merges; a settle
    // asked for meanwhile (a booster used during the chain) runs before `then`.
    void SettleAndMerge(Callback then);
    void OnChainEnd(Callback then);
    void AfterBooster();
    void OnGroupArrived(const std::shared_ptr<MergePass>& pass, Ref<NumberedBrick> target,
                        std::size_t size);
    void OnGroupMerged(const std::shared_ptr<MergePass>& pass, Ref<NumberedBrick> target);

    std::vector<std::int32_t> StoredField() const;
    void SetRaycast(NumberedBrick& brick, bool on);

    RoutineId fallRoutine_ = 0;
    // A booster acted while the board was busy: its settle runs when the board is free.
    bool settleRequested_ = false;
    struct InputSubscriptions {
        Subscription left, right, down, move;
    };
    std::optional<InputSubscriptions> inputs_;
};

}  // namespace brickyard
