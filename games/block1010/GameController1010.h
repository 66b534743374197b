#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/BaseGameController.h"
#include "framework/FigureController.h"
#include "games/block1010/GameState1010.h"
#include "platform/Coords.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace brickyard {

class Brick;
class NumberedBrick;

// The 1010 block game: figures of one to four bricks wait in the slots, the player drags
// one onto the board, full columns and rows clear, and when every slot is used a new set
// is dealt. The game is lost when no waiting figure fits anywhere.
class GameController1010 : public BaseGameController<GameState1010> {
public:
    // A brick of colour 0 is stored under this value, since 0 marks an empty cell; every
    // other colour is stored as itself.
    static constexpr std::int32_t kStoredColorZero = -1;

    // Authored.
    const Template* emptyBrickPrefab = nullptr;
    std::vector<Ref<FigureController>> figureControllers;

    // Play state: shape per slot (-1 once placed or removed) and its turn in degrees.
    std::vector<std::int32_t> figures;
    std::vector<float> figureRotations;
    // Colours are drawn from 0 to maxColorIndex - 1.
    std::int32_t maxColorIndex = 6;

    // ---- overrides ----
    void StartGame() override;
    void SaveGame() override;
    void OnLastChanceCompleted() override;
    void HighlightFigures(bool active) override;
    void OnFigureRemoved(FigureController& figure) override;
    void OnClearGame() override;
    // Whether any waiting figure fits the board.
    bool AnythingFits() const override;
    // Resumes the stored game; false when there is none that fits the board and slots.
    virtual bool LoadGame();

    // ---- own operations ----
    void SpawnBrick(Coords coords, std::int32_t index);
    void SpawnStartingBricks();
    void SpawnNewFigures();
    void SpawnFigure(FigureController& figure, std::int32_t figureIndex, float rotation,
                     std::int32_t index);
    // A slot's PointerUp: places the figure when it lies over free cells.
    void FigureOnPointerUp(FigureController& figure);
    void CheckLines();
    void CheckGameOver();
    // Whether the figure, turned as it is now, fits with the lower-left corner of its
    // bounding box on cell (x, y).
    bool IsCanPlaceFigure(std::int32_t x, std::int32_t y, const FigureController& figure) const;

    const std::string& GameId() const;

    // The stored form of a board cell, and back (0 is an empty cell).
    static std::int32_t StoredNumber(const NumberedBrick* brick);
    static std::int32_t ColorOfStored(std::int32_t value);

protected:
    void Start() override;

private:
    // Destroys every brick still on the board and empties its cells.
    void ClearField();
    bool StoredFiguresFit(const std::vector<std::int32_t>& indexes) const;
};

}  // namespace brickyard
