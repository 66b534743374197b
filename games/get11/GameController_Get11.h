#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/BaseGameController.h"
#include "framework/BrickPath.h"
#include "framework/GameState.h"
#include "games/get11/Get11Model.h"
#include "games/get11/Get11Plan.h"
#include "platform/Coords.h"
#include "platform/Ref.h"

namespace brickyard {

class NumberedBrick;

// The Get-11 game: every cell holds a numbered brick; tapping a brick that touches
// bricks of its number merges the whole connected group into it, one higher. The
// columns fall, new bricks drop in from above the board, and the game is lost when no
// two neighbours share a number.
//
// The model decides every step whole (a turn, a booster, the last chance, a resume); the
// controller stores its end at once and then plays its plan on the bricks, which only
// show it.
class GameController_Get11 : public BaseGameController<GameState> {
public:
    // One sliding brick of a merge and the cells it still has to pass, the tapped cell last.
    using BrickPath = brickyard::BrickPath;

    // True while a step's plan plays, and once the game is lost: taps are ignored,
    // booster taps included.
    bool isAnimating = false;

    static std::int32_t GetColorIndex(std::int32_t number) { return number - 1; }

    // ---- overrides ----
    void StartGame() override;
    void SaveGame() override;
    // The last chance decided on the model, stored and played; one that finds nothing to
    // clear leaves the loss standing, offering no second one.
    void LastChance(const brickyard::LastChance& lastChance) override;
    // The last chance's plan has played: a board left without a pair is lost for good.
    void OnLastChanceCompleted() override;
    // Boosters lift the whole board: the board rectangle's parent.
    void HighlightField(bool active) override;
    void HighlightBricks(bool active) override;
    // A booster decided on the model: not spent when it finds nothing to act on (or
    // while the board moves), else stored with its spending and played.
    void BoosterExecute(Component* target) override;

    // ---- own operations ----
    NumberedBrick& SpawnBrick(Coords coords, std::int32_t number);
    void OnClick(NumberedBrick& brick);

    // The board as the model holds it, 0 for an empty cell: the end of the step that
    // plays, if one does.
    const Get11Rules::Board& Numbers() const { return model_->board(); }

protected:
    // The creation step: the board, the record and its model, then the game.
    void Start() override;

private:
    using Plan = std::shared_ptr<const Get11Plan>;

    // Forgets everything a running step left behind, so a rebuilt board takes taps.
    void ResetBoard();
    // Bricks for every number of the board.
    void ShowBoard(const Get11Rules::Board& board);
    // The cell whose brick this is, as the board placed it.
    std::optional<Coords> CellOf(const NumberedBrick& brick) const;
    void StoreStep(const Get11Plan& plan);

    // The plan played in its order: merge or clear, falls, new bricks, end.
    void Play(Plan plan);
    void FinishMerge(const Plan& plan, Ref<NumberedBrick> target);
    void Clear(const Plan& plan);
    void Fall(const Plan& plan);
    void Drop(const Plan& plan);
    void EndStep(const Plan& plan);
    // The record marked lost and stored; GameOver raised, with a last chance on offer
    // unless this loss follows one.
    void Lose(bool lastChanceOffered);

    std::unique_ptr<Get11Model> model_;
    // Set while a last chance's plan plays.
    bool lastChancePlaying_ = false;
};

}  // namespace brickyard
