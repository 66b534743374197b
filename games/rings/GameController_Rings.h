#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BaseGameController.h"
#include "games/rings/GameStateRings.h"
#include "games/rings/NextRingController.h"
#include "games/rings/RingsBoard.h"
#include "games/rings/RingsController.h"
#include "games/rings/RingsModel.h"
#include "games/rings/RingsRules.h"
#include "platform/Coords.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Template.h"

namespace brickyard {

class RectTransform;

// The rings game: a set of one or two rings waits under a 3 x 3 board of ring holders;
// the player drags it onto a cell whose slots for those sizes are free. A colour present
// in every cell of a column, a row or a diagonal clears from that line and scores; a cell
// holding three rings of one colour clears that colour from the whole board. More colours
// come into play as the score grows; the game is lost when every slot is taken.
class GameController_Rings : public BaseGameController<GameStateRings> {
public:
    static constexpr std::int32_t maxRingsToSpawn = RingsRules::kMaxRingsToSpawn;
    static constexpr const char* kLineVfx = "LineVFX";
    static constexpr const char* kNotImplemented = "Not implemented!";
    // The line effects start this long after a drop, and the next set comes kLinesShown
    // after them.
    static constexpr float kLinesDelay = 0.15f;
    static constexpr float kLinesShown = 0.65f;
    static constexpr float kLineLifetime = 1.0f;

    // A completed line: its cells in scanning order and the colours that complete it.
    struct RingsLine {
        std::vector<Ref<RingsController>> rings;
        std::vector<std::int32_t> colors;
    };

    // Authored.
    const Template* emptyBrickPrefab = nullptr;
    const Template* nextRingPrefab = nullptr;
    Ref<RectTransform> lineParent;
    Ref<RectTransform> nextRingParent;
    std::int32_t startColorsCount = 3;
    std::int32_t colorsCount = 8;
    std::vector<std::int32_t> scoresForUpgrade;
    std::vector<float> colorsProbabilities;

    // What the screen shows of the model, and where it plays the turn.
    RingsBoard rings;
    // None between a drop that completed lines and the next set's showing.
    Ref<NextRingController> nextRing;
    // The lines the drop being played completed.
    std::vector<RingsLine> lines;
    // The cell last dropped on: where a won coin shows.
    Ref<RingsController> currentRing;

    // ---- overrides ----
    void StartGame() override;
    void SaveGame() override;
    void LastChance(const brickyard::LastChance& lastChance) override;
    void OnLastChanceCompleted() override;
    void HighlightBricks(bool active) override;
    void HighlightFigures(bool active) override;
    // No undo point is taken before any booster in this game. A booster that would find
    // nothing to act on is not spent: it stays armed for the next tap.
    void BoosterExecute(Component* target) override;
    void OnFigureRemoved(FigureController& figure) override;
    void OnClearGame() override;
    // Whether the waiting set (shown, or dealt for after the line effects) fits a cell.
    bool AnythingFits() const override;
    using BaseGameController<GameStateRings>::HighlightField;

    // ---- own operations ----
    void SpawnEmptyBrick(Coords coords);
    void SpawnRingBrick(Coords coords);
    // A new, empty holder under nextRingParent.
    void SpawnNextRing();
    void RingOnPointerDown(NextRingController& set);
    // The drop: the cell under the carried set, from the board's layout and the pointer.
    void RingOnPointerUp(NextRingController& set);
    // Outlines the cells the waiting set fits (true), or hides every outline (false).
    void HighlightField(const NextRingController* set, bool value);
    Routine DrawLines();
    void CreateLine(const RingsLine& line);

    // The game as values: the truth the screen plays.
    RingsModel& Model() { return *model_; }
    const RingsModel& Model() const { return *model_; }
    const RingValues& Values() const { return model_->Board(); }
    // Shows the model's board and waiting set as they are, with nothing played.
    void ShowModel();
    // Where the cell is on the board, or nullopt for none of its cells.
    std::optional<Coords> CellOf(const Component* target) const;
    // Whether the line effects are running and the next set has yet to come.
    bool IsDealPending() const { return drawLines_.has_value(); }
    const std::string& GameId() const { return gameObject().name(); }

protected:
    void Start() override;

private:
    RingsModel::Rules ModelRules() const;
    // Shows how the model started, keeping an unresumable record aside first; a new game
    // gets its start boosters and stores itself.
    void ShowStart(const RingsModel::Start& start);
    void SpawnRingBricks();
    // A holder showing these slots; none for a set without rings.
    void ShowNextRing(const RingCell& states);
    // The turn's end (the record and the coins it won) in one write.
    void StoreTurn(std::int32_t coins);
    void PlayDrop(const RingsModel::Plan& plan);
    void PlayLines(const RingsModel::Plan& plan);
    void PlayBooster(const RingsModel::ClearPlan& plan);
    void PlayUndo();
    void StopDrawLines();
    void CheckGameOver();
    GameMove TargetMove(const Component* target) const;

    std::unique_ptr<RingsModel> model_;
    std::optional<RoutineId> drawLines_;
    // Whether the drop whose lines are drawn won a coin.
    bool linesCoin_ = false;
};

}  // namespace brickyard
