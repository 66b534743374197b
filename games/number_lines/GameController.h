#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/BrickPath.h"
#include "framework/Callback.h"
#include "framework/GameState.h"
#include "framework/Grid.h"
#include "games/number_lines/NumberLinesModel.h"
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
// The game is its model (NumberLinesModel): a tap becomes a move of the model, which
// decides the whole turn; its end is stored at once with the coins it won, and then
// played on screen. Boosters and the last chance are the model's operations too. A game
// torn down or killed mid-turn resumes at the turn's end. The board takes no taps while a
// turn plays; a booster tapped then acts on the turn's end.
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
    // Resumes the stored game, or deals a new one, and shows it.
    void StartGame() override;
    void SaveGame() override;
    // The model's last chance on the lost board, then the game goes on.
    void LastChance(const brickyard::LastChance& lastChance) override;
    // Shown once the last chance's clearing has played: the board takes taps again.
    void OnLastChanceCompleted() override;
    // The armed booster as the model's operation on the tapped cell; a booster tapped while
    // a turn plays acts on the turn's end, which is shown first.
    void BoosterExecute(Component* target) override;

    // ---- own operations ----
    const NumberLinesModel& Model() const { return *model_; }
    void SpawnEmptyBrick(Coords coords);
    NumberedBrick& SpawnBrick(Coords coords, std::int32_t number);
    // The previews showing the given numbers, in order.
    void SpawnNextBricks(const std::vector<std::int32_t>& values);
    // Whether the board's cells are hexagons (their neighbourhood is the model's too).
    virtual bool IsHexagonal() const { return false; }

    void OnNumberedBrickClick(NumberedBrick& brick);
    void OnEmptyBrickClick(Brick& marker, Coords coords);
    // Shows the loss of a full board: stored lost, and the board stops taking taps.
    void CheckGameOver();

    // The preview numbers shown, in preview order (while a turn plays, those before it
    // until its drop begins).
    const std::vector<std::int32_t>& NextNumbers() const { return shownPreviews_; }
    // Whether a decided turn is still being played on screen.
    bool IsTurnPlaying() const { return turnPlaying_; }

protected:
    // The creation step: the board, the record, then the game.
    void Start() override;

private:
    using Turn = std::shared_ptr<const NumberLinesTurn::Plan>;
    using Merges = std::vector<NumberLinesTurn::Merge>;

    // The rules this board plays by, from its authored fields.
    NumberLinesModel::Settings ModelRules() const;
    // Shows what starting or resuming decided: the position, a refill played, a loss.
    void Show(const NumberLinesModel::Start& start);
    void ShowPosition();

    // Forgets everything a running turn left behind, so a rebuilt board takes taps.
    void ResetBoard();
    void DestroyNextBricks();
    void LayOutNextBricks();
    void ClearSelection();

    // Stores the turn's end (board, previews, score, coins) in one write.
    void Commit(const NumberLinesTurn::Plan& plan);
    // Plays a booster's or a last chance's clearing, then `done`.
    void PlayClear(const NumberLinesModel::Clear& clear, bool blast, Coords centre, Callback done);
    // The undo booster: the model steps back and the board is shown afresh.
    void UndoMove();
    // The cell a tapped brick or marker stands for: a brick's cell on the board, a
    // marker's own.
    std::optional<Coords> TappedCell(const Component* target) const;
    void Play(Turn turn, NumberedBrick* walker);
    // Plays merge `index` of a chain and those after it, then `done`.
    void Merge(const Turn& turn, const Merges& chain, std::size_t index, Callback done);
    void OnGroupArrived(const Turn& turn, const Merges& chain, std::size_t index,
                        Ref<NumberedBrick> target, Callback done);
    void SpawnNewBricks(const Turn& turn, std::size_t index);
    void EndTurn(const Turn& turn);

    // The empty-cell markers by cell; they live as long as the controller.
    Grid<Ref<Brick>> emptyBricks_;
    std::unique_ptr<NumberLinesModel> model_;
    std::vector<std::int32_t> shownPreviews_;
    bool turnPlaying_ = false;
};

}  // namespace brickyard
