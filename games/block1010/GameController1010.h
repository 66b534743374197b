#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/FigureController.h"
#include "games/block1010/Block1010Model.h"
#include "games/block1010/GameState1010.h"
#include "platform/Coords.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace brickyard {

class Brick;
class NumberedBrick;

// The 1010 block game on screen: figures of one to four bricks wait in the slots, the
// player drags one onto the board, full columns and rows clear, and when every slot is
// used a new set is dealt. The game is lost when no waiting figure fits anywhere.
//
// The model (Block1010Model) decides every move whole; the controller turns a release
// into a move, stores the move's end and then plays its plan on the bricks and slots.
class GameController1010 : public BaseGameController<GameState1010> {
public:
    // A brick of colour 0 is stored under this value, since 0 marks an empty cell; every
    // other colour is stored as itself.
    static constexpr std::int32_t kStoredColorZero = Block1010Model::kStoredColorZero;

    // Authored.
    const Template* emptyBrickPrefab = nullptr;
    std::vector<Ref<FigureController>> figureControllers;
    // Colours are drawn from 0 to maxColorIndex - 1.
    std::int32_t maxColorIndex = 6;

    // ---- overrides ----
    // Resumes the stored game, or deals a new one.
    void StartGame() override;
    // Stores the record, which the model keeps at the position shown.
    void SaveGame() override;
    void LastChance(const brickyard::LastChance& lastChance) override;
    // The last chance has been shown: a board it left with no room is lost again.
    void OnLastChanceCompleted() override;
    void HighlightFigures(bool active) override;
    // Every booster of the game acts on the model first and is then shown.
    void BoosterExecute(Component* target) override;
    // Whether any waiting figure fits the board.
    bool AnythingFits() const override;

    // ---- moves ----
    // Places the slot's figure with its first brick on the cell, as a release there does:
    // stored at once, then shown. False (nothing changed) when it does not fit.
    bool PlaceFigure(std::int32_t slot, Coords firstBrickCell);
    // The cell the carried figure's first brick is over, from the finger and the board's
    // layout; nullopt for a slot with no figure.
    std::optional<Coords> DropCell(const FigureController& figure) const;
    // Whether the figure, turned as it is, fits with the lower-left corner of its bounding
    // box on cell (x, y).
    bool IsCanPlaceFigure(std::int32_t x, std::int32_t y, const FigureController& figure) const;

    Block1010Model& Model() const { return *model_; }
    // Shape per slot (-1 once used) and its turn in degrees, as the model holds them.
    std::vector<std::int32_t> Figures() const;
    std::vector<float> FigureRotations() const;
    // Builds the board's bricks and the waiting figures afresh from the model.
    void ShowPosition();

    const std::string& GameId() const;

    // The stored form of a board cell (0 is an empty cell).
    static std::int32_t StoredNumber(const NumberedBrick* brick);

protected:
    void Start() override;

private:
    void FigureOnPointerUp(FigureController& figure);
    void ShowStart(const Block1010Model::Start& start);
    void ShowTurn(const Block1010Model::TurnPlan& plan);
    void ShowBooster(const Block1010Model::BoosterPlan& plan);
    void ShowFigures(const std::vector<Block1010Model::Figure>& figures);
    void SpawnFigure(FigureController& slot, const Block1010Model::Figure& figure);
    // Each listed cell's brick plays its destroy animation and leaves the board.
    void DestroyBricks(const std::vector<Coords>& cells);
    void UndoMove();
    // The model's target for the armed booster from what was tapped.
    std::optional<GameMove> BoosterTarget(Component* target) const;
    // Destroys every brick still on the board and empties the slots.
    void ClearField();

    std::unique_ptr<Block1010Model> model_;
};

}  // namespace brickyard
