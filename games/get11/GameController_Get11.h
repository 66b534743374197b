#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/BrickPath.h"
#include "framework/Callback.h"
#include "framework/GameState.h"
#include "games/get11/Get11Rules.h"
#include "platform/Coords.h"
#include "platform/Ref.h"

namespace brickyard {

class NumberedBrick;

// The Get-11 game: every cell holds a numbered brick; tapping a brick that touches
// bricks of its number merges the whole connected group into it, one higher. The
// columns fall, new bricks drop in from above the board, and the game is lost when no
// two neighbours share a number.
class GameController_Get11 : public BaseGameController<GameState> {
public:
    // One sliding brick of a merge and the cells it still has to pass, the tapped cell last.
    using BrickPath = brickyard::BrickPath;

    // True while a merge, a fall, a refill or a booster's effect runs, and once the game is
    // lost: taps are ignored, booster taps included.
    bool isAnimating = false;
    // Set by a tap; the first group that merges for it takes the tap's one undo point.
    bool isMerging = false;

    static std::int32_t GetColorIndex(std::int32_t number) { return number - 1; }
    // A new brick's number, from the board's highest number as it is now.
    std::int32_t GetRandomNumber() const;

    // ---- overrides ----
    void StartGame() override;
    void SaveGame() override;
    // Back to playing without undo points; the board falls, refills and is tested again.
    void OnLastChanceCompleted() override;
    // Boosters lift the whole board: the board rectangle's parent.
    void HighlightField(bool active) override;
    void HighlightBricks(bool active) override;
    // A booster's follow-up: store the board, then fall, refill, store and test it; the
    // first of an explosion's two calls only stores, as its blast is still to come.
    void OnBoostersComplete() override;
    // Resumes the stored game; false (nothing spawned) when there is none that fits.
    virtual bool LoadGame();

    // ---- own operations ----
    void SpawnStartingBricks();
    NumberedBrick& SpawnBrick(Coords coords, std::int32_t number);
    void OnClick(NumberedBrick& brick);
    void Merge(Coords toMerge, Callback onComplete);
    // Lets every brick fall into the gaps below it; the continuation gets the cells that
    // bricks fell into.
    void Normalize(std::function<void(std::vector<Coords>)> onComplete);
    // Fills every empty cell with a new brick dropping in from above the board.
    void SpawnNewBricks(Callback onComplete);
    void CheckGameOver();

    // The board as numbers, 0 for an empty cell.
    Get11Rules::Board Numbers() const;

protected:
    // The creation step: the board, the record, then the game.
    void Start() override;

private:
    Get11Rules::Neighbours Neighbours() const;
    // Forgets everything a running turn left behind, so a rebuilt board takes taps.
    void ResetBoard();
    void FinishMerge(Ref<NumberedBrick> target, Callback onComplete);
    // The booster follow-up after its immediate store: fall, refill, store, test.
    void SettleBoard();
    bool HasEmptyCell() const;
};

}  // namespace brickyard
