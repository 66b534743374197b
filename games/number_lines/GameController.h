#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/BrickPath.h"
#include "framework/Callback.h"
#include "framework/GameState.h"
#include "framework/Grid.h"
#include "games/number_lines/NumberLinesTurn.h"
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
//
// A turn is decided whole at the tap (NumberLinesTurn), its end stored at once with the
// coins it won, and then played on screen; a game torn down or killed mid-turn resumes at
// the turn's end. The board takes no taps while a turn plays.
class GameController : public BaseGameController<GameState> {
public:
    // One brick on its way to a merge target: the cells still to walk, the target last.
    using BrickPath = brickyard::BrickPath;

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
    // While true (a turn plays, or the game is lost), taps on bricks and empty cells are
    // ignored.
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
    // A booster tapped while a turn plays acts on the turn's end, which is shown first.
    void BoosterExecute(Component* target) override;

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

    // Drops the previewed numbers onto an emptied board, as a turn of its own.
    void SpawnNewBricks();
    bool IsFieldEmpty() const;
    // The preview numbers, in preview order.
    std::vector<std::int32_t> NextNumbers() const;
    // The numbers on the board, 0 for an empty cell.
    Grid<std::int32_t> Numbers() const;
    // Whether a decided turn is still being played on screen.
    bool IsTurnPlaying() const { return turnPlaying_; }

protected:
    // The creation step: the board, the record, then the game.
    void Start() override;

private:
    using Turn = std::shared_ptr<const NumberLinesTurn::Plan>;
    using Merges = std::vector<NumberLinesTurn::Merge>;

    std::function<std::vector<Coords>(Coords)> Neighbours() const;
    NumberLinesTurn::Rules TurnRules() const;

    // Forgets everything a running turn left behind, so a rebuilt board takes taps.
    void ResetBoard();
    void DestroyNextBricks();
    void LayOutNextBricks();
    void ClearSelection();

    // Stores the turn's end (board, previews, score, coins) in one write, then plays it.
    void Commit(const NumberLinesTurn::Plan& plan);
    void Play(Turn turn, NumberedBrick* walker);
    // Plays merge `index` of a chain and those after it, then `done`.
    void Merge(const Turn& turn, const Merges& chain, std::size_t index, Callback done);
    void OnGroupArrived(const Turn& turn, const Merges& chain, std::size_t index,
                        Ref<NumberedBrick> target, Callback done);
    void SpawnNewBricks(const Turn& turn, std::size_t index);
    void EndTurn(const Turn& turn);
    // Shows the end of the playing turn at once; gives what the tap on `target` means on
    // the rebuilt board.
    Component* SettleTurn(Component* target);
    std::vector<std::int32_t> StoredField() const;

    // The empty-cell markers by cell; they live as long as the controller.
    Grid<Ref<Brick>> emptyBricks_;
    bool turnPlaying_ = false;
};

}  // namespace brickyard
