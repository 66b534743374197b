#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/Callback.h"
#include "framework/GameState.h"
#include "platform/Coords.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace brickyard {

class Brick;
class GameObject;
class NumberedBrick;

// The number-lines game: tap a brick, tap an empty cell, and the brick walks there along
// a free route. A connected group of at least bricksToMerge equal bricks merges into the
// moved brick, multiplying its number by bricksToMerge, and may chain; a move that merges
// nothing drops the previewed bricks onto random empty cells. A full board is lost.
class GameController : public BaseGameController<GameState> {
public:
    // One brick on its way to a merge target: the cells still to walk, the target last.
    struct BrickPath {
        Ref<NumberedBrick> brick;
        std::vector<Coords> path;
    };

    // Authored ("Mode fields").
    std::int32_t bricksToMerge = 4;
    std::int32_t nextBricksCount = 3;
    const Template* emptyBrickPrefab = nullptr;
    // Holds the preview bricks, which are laid out side by side across it.
    Ref<GameObject> nextBricksParent;

    // Raised when the tapped empty cell cannot be reached.
    Event<> NoPath;

    // Play state.
    Ref<NumberedBrick> currentBrick;
    Coords currentBrickCoords;
    std::vector<Ref<NumberedBrick>> nextBricks;
    // While true, taps on bricks and empty cells are ignored.
    bool isAnimating = false;

    // 1, 2, 4 or 8, equally likely.
    static std::int32_t GetRandomNumber();
    // The nearest integer of log2 of the number (0 for numbers below 1).
    static std::int32_t GetColorIndex(std::int32_t number);

    // ---- overrides ----
    void StartGame() override;
    void SaveGame() override;
    // Clears the lost mark and the undo history and lets the game go on.
    void OnLastChanceCompleted() override;
    // Stores the board, and refills it when a booster left it empty.
    void OnBoostersComplete() override;
    // Before an undo rebuilds the board: the previews go.
    void OnClearGame() override;

    // ---- own operations ----
    // Resumes the stored game; false (nothing spawned) when there is none that fits.
    bool LoadGame();
    void SpawnStartingBricks();
    void SpawnEmptyBrick(Coords coords);
    NumberedBrick& SpawnBrick(Coords coords, std::int32_t number);
    // New previews: the given values in order, random numbers for those missing.
    void SpawnNextBricks(const std::vector<std::int32_t>& values = {});

    void OnNumberedBrickClick(NumberedBrick& brick);
    void OnEmptyBrickClick(Brick& marker, Coords coords);
    void CheckGameOver();

    // Drops the previewed numbers and deals new previews.
    void SpawnNewBricks(Callback completion);
    // Puts the numbers one by one on random empty cells, each merging before the next
    // lands; numbers that find no empty cell are dropped.
    void SpawnNewBricks(std::vector<std::int32_t> numbers, Callback completion);
    void Merge(Coords coords, bool chain, Callback completion);
    void Merge(const std::vector<Coords>& cells, bool chain, Callback completion);
    // Walks the group's bricks to their target in lock-step, farthest first, so that all
    // arrive together; then they vanish.
    void AnimateMerge(std::vector<BrickPath> paths, Callback completion);
    // This game leaves nothing to settle after a merge.
    void Normalize(const std::function<void(std::vector<Coords>)>& continuation);
    bool IsFieldEmpty() const;
    // The preview numbers, in preview order.
    std::vector<std::int32_t> NextNumbers() const;

protected:
    // The creation step: the board, the record, then the game.
    void Start() override;

private:
    struct MergeCall;

    std::function<std::vector<Coords>(Coords)> Neighbours() const;
    Vec2 CellPosition(Coords coords) const;

    // Forgets everything a running turn left behind, so a rebuilt board takes taps.
    void ResetBoard();
    void DestroyNextBricks();
    void LayOutNextBricks();
    void ClearSelection();
    void OnMoveEnd(Coords coords, std::int32_t number);
    void OnGroupArrived(const std::shared_ptr<MergeCall>& call, Ref<NumberedBrick> target);
    void OnGroupMerged(const std::shared_ptr<MergeCall>& call, Ref<NumberedBrick> target,
                       bool last);
    void FinishMerge(const std::shared_ptr<MergeCall>& call);
    std::vector<std::int32_t> StoredField() const;
};

}  // namespace brickyard
