#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/Callback.h"
#include "framework/FigureController.h"
#include "framework/NumberCounter.h"
#include "games/make10/GameStateMake10.h"
#include "games/make10/Make10Rules.h"
#include "platform/Coords.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace brickyard {

class Brick;
class NumberedBrick;
class RectTransform;

// The Make-10 game: numbered figures wait in the slots, the player drags one onto the
// board, and a row or column whose numbers add up to maxNumber gathers into one brick
// and goes, paying a coin; the chain goes on while lines make ten. When every slot is
// used a new set is dealt; the game is lost when no waiting figure fits anywhere.
//
// One merge chain runs at a time: while it runs a drop is refused (the figure glides
// home) and a booster tap is ignored (the booster stays armed), so no two chains ever
// take the same bricks.
class GameController_Make10 : public BaseGameController<GameStateMake10> {
public:
    // One sliding brick of a merge and the cells it still has to step through.
    using BrickPath = brickyard::BrickPath;

    // Authored.
    const Template* emptyBrickPrefab = nullptr;
    std::vector<Ref<FigureController>> figureControllers;
    Ref<RectTransform> numbersParent;
    const Template* numberCounterPrefab = nullptr;
    std::int32_t minValue = 1;
    std::int32_t maxValue = 6;
    std::int32_t maxNumber = 10;

    // Play state: shape per slot (-1 once placed or removed) and its turn in degrees.
    std::vector<std::int32_t> figures;
    std::vector<float> figureRotations;
    // One counter per row (index y) and per column (index x).
    std::vector<Ref<NumberCounter>> rawNumbers;
    std::vector<Ref<NumberCounter>> columnNumbers;

    GameController_Make10();

    // ---- overrides ----
    void StartGame() override;
    void SaveGame() override;
    void OnLastChanceCompleted() override;
    void HighlightFigures(bool active) override;
    // A tap while a merge chain runs is ignored; the booster stays armed.
    void BoosterExecute(Component* target) override;
    void OnBoostersComplete() override;
    void OnClearGame() override;
    void OnFigureRemoved(FigureController& figure) override;
    // Whether any waiting figure fits the board.
    bool AnythingFits() const override;
    // Resumes the stored game; false when there is none that fits the board and slots.
    virtual bool LoadGame();

    // ---- own operations ----
    void SpawnBrick(Coords coords, std::int32_t index);
    void SpawnNumbersText();
    NumberCounter& SpawnText(Vec2 position);
    void UpdateCounters();
    void SpawnNewFigures();
    // Builds the figure; its numbers come from `indexes` while they last, the rest are
    // drawn.
    void SpawnFigure(FigureController& figure, std::int32_t figureIndex, float rotation,
                     const std::vector<std::int32_t>& indexes);
    // A slot's PointerUp: places the figure when it lies over free cells.
    void FigureOnPointerUp(FigureController& figure);
    // After a placement: merges the best lines through the placed bricks, or falls back
    // to the board-wide check.
    void CheckLines(const std::vector<Ref<NumberedBrick>>& bricks, Callback onComplete);
    // The board-wide check, repeated after every merge until no line makes ten.
    void CheckLines(Callback onComplete);
    // How many lines through the cell make ten (0, 1 or 2); their cells are appended.
    std::int32_t GetBrickLines(Coords coords, std::vector<Coords>& coordsToMerge) const;
    void Merge(Coords toMerge, std::vector<Coords> coordsToMerge, Callback onComplete);
    Routine AnimateMerge(std::vector<BrickPath> paths, Callback finish);
    void AnimateMerge(BrickPath path, Callback onComplete);
    void GetCoin(const RectTransform& at);
    void CheckGameOver();
    // The end of a turn, once its chain is over: a new set when every slot is used, the
    // counters, the save and the game-over test.
    void EndTurn();
    bool IsCanPlaceFigure(std::int32_t x, std::int32_t y, const FigureController& figure) const;

    // Whether a merge chain is running now.
    bool IsChainRunning() const { return chainRunning_; }
    // The board's numbers, 0 for an empty cell.
    Make10Rules::Values Values() const;
    const std::string& GameId() const;
    Make10Rules::Bounds Bounds() const { return {minValue, maxValue, maxNumber}; }

protected:
    void Start() override;

private:
    // Destroys every brick on the board and every waiting figure.
    void ClearField();
    // Why the stored figures cannot be resumed, or empty when they can.
    std::string StoredFiguresProblem(const std::vector<FigureState>& states) const;
    // Starts a chain with its first check, ending with the given step.
    void RunChain(const std::function<void(Callback)>& firstCheck, Callback onComplete);
    // The end of a chain no placement started (a booster's, a last chance's): the
    // counters, the save and the game-over test.
    void SettleBoard(bool afterLastChance);
    void FinishMerge(Ref<NumberedBrick> target, Coords toMerge, Callback onComplete);

    bool chainRunning_ = false;
};

}  // namespace brickyard
