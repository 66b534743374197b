#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/BaseGameController.h"
#include "games/rings/GameStateRings.h"
#include "games/rings/NextRingController.h"
#include "games/rings/RingsBoard.h"
#include "games/rings/RingsController.h"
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

    // Play state.
    RingsBoard rings;
    // None between a drop that completed lines and the next deal.
    Ref<NextRingController> nextRing;
    std::vector<RingsLine> lines;
    // The cell last dropped on or cleared by one colour: where a won coin shows.
    Ref<RingsController> currentRing;
    std::vector<std::int32_t> colorsIndexes;
    std::vector<float> probabilities;
    std::int32_t currentColorsCount = 0;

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
    // Whether the waiting set (or the one dealt for after the line effects) fits a cell.
    bool AnythingFits() const override;
    using BaseGameController<GameStateRings>::HighlightField;

    // ---- own operations ----
    // Resumes the stored game; false when there is none that can be shown.
    bool LoadGame();
    std::int32_t MaxRingsCount() const;
    void SpawnEmptyBrick(Coords coords);
    void SpawnRingBrick(Coords coords);
    // A new holder under nextRingParent; unless loaded, a set is dealt into it.
    void SpawnNextRing(bool loaded);
    void SetNextRing(NextRingController& set);
    std::vector<RingCell> FreeBricks(std::int32_t ringsCount) const;
    void GetProbabilities();
    void OnScoreUpdate();
    void RingOnPointerDown(NextRingController& set);
    void RingOnPointerUp(NextRingController& set);
    // Outlines the cells the set fits (true), or hides every outline (false).
    void HighlightField(const NextRingController* set, bool value);
    void CheckLines();
    void CountScore();
    Routine DrawLines();
    void CreateLine(const RingsLine& line);
    void OnColorMerge(RingsController& cell, std::int32_t color);
    void GetCoins();
    void CheckGameOver();

    // The board as values.
    RingValues Values() const;
    // Where the cell is on the board, or nullopt for none of its cells.
    std::optional<Coords> CellOf(const Component* target) const;
    // Whether the line effects are running and the next set has yet to come.
    bool IsDealPending() const { return drawLines_.has_value(); }
    const std::string& GameId() const { return gameObject().name(); }

protected:
    void Start() override;

private:
    // A holder showing these slots, dealt earlier.
    void ShowNextRing(const RingCell& states);
    void OnRingRemoved();
    void StopDrawLines();
    // A stored game that cannot be shown: kept aside, and the reason logged.
    bool Unresumable(const std::string& why);
    // Whether the armed booster would act on anything with this target.
    bool HasRingsTarget(const Component* target) const;
    // Whether any cell from `from`, `length` steps of `step`, holds a ring.
    bool AnyRings(Coords from, Coords step, std::int32_t length) const;

    // The set dealt at a drop that completed lines, shown once their effects are over.
    // It is in the record from the drop on, so a resume never offers the dropped set.
    RingCell dealt_ = RingsRules::kEmptyCell;
    std::optional<RoutineId> drawLines_;
    // Whether the drop whose lines are drawn won a coin.
    bool linesCoin_ = false;
};

}  // namespace brickyard
