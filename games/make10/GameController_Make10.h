#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/Callback.h"
#include "framework/FigureController.h"
#include "framework/NumberCounter.h"
#include "games/make10/GameStateMake10.h"
#include "games/make10/Make10Model.h"
#include "games/make10/Make10Plan.h"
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
// The model (Make10Model) is the truth. A drop becomes a move on it (the cell under the
// figure's first brick, from the board's layout and the finger), the model plays the
// turn whole, its end is stored at once with the coins it pays, and then the plan is
// played on screen. The same goes for a booster and the last chance.
//
// While a plan plays a drop is refused (the figure glides home) and a booster tap is
// ignored (the booster stays armed): what the screen shows is always one plan.
class GameController_Make10 : public BaseGameController<GameStateMake10> {
public:
    // One sliding brick of a merge and the cells it still has to step through.
    using BrickPath = brickyard::BrickPath;
    using Plan = std::shared_ptr<const Make10Plan>;

    // Authored.
    const Template* emptyBrickPrefab = nullptr;
    std::vector<Ref<FigureController>> figureControllers;
    Ref<RectTransform> numbersParent;
    const Template* numberCounterPrefab = nullptr;
    std::int32_t minValue = 1;
    std::int32_t maxValue = 6;
    std::int32_t maxNumber = 10;

    // What the slots show: shape per slot (-1 once placed or removed) and its turn in
    // degrees.
    std::vector<std::int32_t> figures;
    std::vector<float> figureRotations;
    // One counter per row (index y) and per column (index x).
    std::vector<Ref<NumberCounter>> rawNumbers;
    std::vector<Ref<NumberCounter>> columnNumbers;

    GameController_Make10();

    // ---- overrides ----
    void StartGame() override;
    void SaveGame() override;
    void LastChance(const brickyard::LastChance& lastChance) override;
    void OnLastChanceCompleted() override;
    void HighlightFigures(bool active) override;
    // A tap while a plan plays is ignored; the booster stays armed.
    void BoosterExecute(Component* target) override;
    void OnClearGame() override;
    // Whether any waiting figure fits the board.
    bool AnythingFits() const override;

    // ---- own operations ----
    void SpawnBrick(Coords coords, std::int32_t index);
    void SpawnNumbersText();
    NumberCounter& SpawnText(Vec2 position);
    // Shows every line's sum of the bricks on screen.
    void UpdateCounters();
    // Builds the figure with these numbers in brick order.
    void SpawnFigure(FigureController& figure, std::int32_t figureIndex, float rotation,
                     const std::vector<std::int32_t>& numbers);
    // A slot's PointerUp: places the figure when it lies over free cells.
    void FigureOnPointerUp(FigureController& figure);
    // The cell under the figure's first brick once it stands where the finger carries
    // it, from the slot's layout and the board's.
    Coords DropCell(const FigureController& figure) const;
    Routine AnimateMerge(std::vector<BrickPath> paths, Callback finish);
    void AnimateMerge(BrickPath path, Callback onComplete);

    // Whether a plan is being played now.
    bool IsChainRunning() const { return chainRunning_; }
    // The numbers of the bricks on screen, 0 for an empty cell.
    Make10Rules::Values Values() const;
    const std::string& GameId() const;
    Make10Rules::Bounds Bounds() const { return {minValue, maxValue, maxNumber}; }
    // The game as plain values: what the record holds and the screen is about to show.
    const Make10Model& Model() const { return *model_; }

protected:
    void Start() override;

private:
    // Destroys every brick on the board and every waiting figure.
    void ClearField();
    // Shows the figures in the slots.
    void ShowFigures(const std::vector<Make10Figure>& shown);
    // Shows a board at rest.
    void ShowBoard(const Grid<std::int32_t>& board);
    // Stores the plan's end with its coins in one write. The lost mark waits for the end
    // of the plan on screen, so a game closed before then resumes to show the loss.
    void Commit(const Make10Plan& plan);
    // The plan's merges from `index` on, each one after the pause when it waits for it.
    void PlayMerges(const Plan& plan, std::size_t index, Callback done);
    void PlayMerge(const Plan& plan, std::size_t index, Callback done);
    void FinishMerge(const Plan& plan, std::size_t index, Ref<NumberedBrick> target, Callback done);
    // Plays the rest of a plan after its first step: the merges, then its end.
    void PlayRest(const Plan& plan, bool afterLastChance);
    void EndPlan(const Plan& plan, bool afterLastChance);
    // The bricks a booster or a last chance clears, as the screen removes them.
    void PlayClear(const Plan& plan, bool afterLastChance);
    // A start or an undo: the resumed or new position, then what it still owed.
    void PlayStart(const Plan& plan);
    // What a tapped object means as a booster's target on the model.
    std::optional<GameMove> TargetMove(Component* target) const;
    std::optional<Coords> CellOf(const Brick& brick) const;
    Make10Model::Settings ModelRules() const;

    std::unique_ptr<Make10Model> model_;
    bool chainRunning_ = false;
};

}  // namespace brickyard
