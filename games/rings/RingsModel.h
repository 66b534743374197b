#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/GameModel.h"
#include "framework/LastChance.h"
#include "framework/ModelSettings.h"
#include "games/rings/GameStateRings.h"
#include "games/rings/RingsLayout.h"
#include "games/rings/RingsRules.h"
#include "platform/Coords.h"

namespace brickyard {

// The rings game as plain values: the board's rings, the waiting set and the colours in
// play, with score, best and undo points kept in the game's record (which the window
// shares with the progress store). A drop, a booster and the last chance are decided
// whole here and handed out as plans for the screen to play; the record holds the end of
// each as soon as it returns, so a game torn down mid-animation resumes there.
//
// Moves use GameMove.piece (0: the one waiting set) and GameMove.cell (the cell it lands
// on). Booster targets use GameMove.cell, and GameMove.piece 0 for RemoveFigure; Undo
// takes a default GameMove.
class RingsModel final : public GameModel {
public:
    struct Rules {
        Coords size{3, 3};
        float coinProbability = 0.1f;
        std::int32_t startColorsCount = 3;
        std::int32_t colorsCount = 8;
        std::vector<std::int32_t> scoresForUpgrade;
        std::vector<float> colorsProbabilities;
        LastChance lastChance;

        static Rules Of(const RingsLayout& layout, const LastChance& lastChance);
        // The board's authored values read as the game's template reads them: the
        // built-in ones when they cannot be played.
        static Rules Of(const ModelSettings& settings);
    };

    // A full cell of one colour takes that colour off every cell holding it.
    struct ColorClear {
        std::int32_t color = RingsRules::kEmpty;
        // Column after column, each bottom up.
        std::vector<Coords> cells;
        bool coin = false;
    };

    // One drop, as the screen shows it.
    struct Plan {
        Coords cell;
        RingCell set = RingsRules::kEmptyCell;
        std::optional<ColorClear> oneColor;
        // The lines the drop completed, cleared in this order, with what they scored.
        std::vector<RingsRules::Line> lines;
        std::int32_t points = 0;
        bool linesCoin = false;
        // The set dealt after the drop (shown once the lines' effects are over).
        RingCell next = RingsRules::kEmptyCell;
        bool gameOver = false;
        RingValues board;

        std::int32_t Coins() const;
    };

    // How the game came to be shown: the record resumed, or a new game dealt in it (the
    // window grants the start boosters then). `unresumable` says why a record that held a
    // game could not be resumed, for the window to keep it aside.
    struct Start {
        bool resumed = false;
        std::string unresumable;
    };

    // A booster or the last chance. Cells are emptied whole, in this order (a cell may
    // come twice, the second time already empty).
    struct ClearPlan {
        std::vector<Coords> cleared;
        // RemoveFigure: the set was thrown away and `next` dealt.
        bool dealt = false;
        // Undo: whether a step went back, and how the game was then shown.
        bool undone = false;
        Start start;
        RingCell next = RingsRules::kEmptyCell;
        bool gameOver = false;
        RingValues board;
    };

    RingsModel(Rules rules, std::shared_ptr<GameStateRings> record);

    // A record read from stored text as the progress store reads it, with the game's
    // range applied (a damaged or out-of-range record gives a fresh one keeping the best).
    static std::shared_ptr<GameStateRings> ReadRecord(const std::string& text,
                                                      std::int32_t colorsCount);

    // Resumes the record, or deals a new game into it.
    Start Begin();

    Rules& rules() { return rules_; }
    const RingValues& Board() const { return board_; }
    const RingCell& Next() const { return next_; }
    // Colours in play and their weights in a deal.
    std::int32_t ColorsCount() const { return colors_; }
    const std::vector<std::int32_t>& ColorIndexes() const { return colorIndexes_; }
    const std::vector<float>& Weights() const { return weights_; }
    const GameStateRings& Record() const { return *record_; }

    bool Fits(Coords cell) const;
    bool AnythingFits() const;
    // The drop of the waiting set on the cell; none when it does not fit there.
    std::optional<Plan> Drop(Coords cell);
    // Whether the booster would act on anything at the target (not spent otherwise).
    bool HasTarget(BoosterType type, const GameMove& target) const;
    std::optional<ClearPlan> Booster(BoosterType type, const GameMove& target);
    // The last chance of the kind on the board as it is; none for the kind the game has
    // not (Numbers).
    std::optional<ClearPlan> LastChanceTaken(const LastChance& lastChance);
    // Puts a position in place (a test's or a tool's start) and writes it to the record.
    void Arrange(const RingValues& board, const RingCell& next);
    // The colours in play for the record's score.
    void UpdateColors();

    // GameModel
    std::int32_t Score() const override { return record_->Score(); }
    std::int32_t TopScore() const override { return record_->TopScore(); }
    bool IsGameOver() const override { return record_->IsGameOver(); }
    std::vector<GameMove> LegalMoves() const override;
    std::optional<TurnOutcome> Play(const GameMove& move) override;
    std::vector<GameMove> BoosterTargets(BoosterType type) const override;
    std::optional<TurnOutcome> UseBooster(BoosterType type, const GameMove& target) override;
    std::optional<TurnOutcome> TakeLastChance() override;
    std::string ToStoredText() const override { return record_->ToStoredText(); }
    std::vector<Json> DriverCommands(const GameMove& move) const override;

private:
    // Why the stored game cannot be resumed (empty: it can); `keepBoard` when its rings
    // stay for the new game.
    std::optional<std::string> Unresumable(bool& keepBoard) const;
    void NewGame();
    void SetColors(std::int32_t count);
    RingCell Deal() const;
    std::optional<ColorClear> ClearOneColor(Coords cell);
    std::vector<Coords> BoosterCells(BoosterType type, Coords target);
    // Marks the game lost when the set fits no cell; true then.
    bool LoseIfNothingFits();
    // The values into the record.
    void Store();

    Rules rules_;
    std::shared_ptr<GameStateRings> record_;
    RingValues board_;
    RingCell next_ = RingsRules::kEmptyCell;
    std::int32_t colors_ = 0;
    std::vector<std::int32_t> colorIndexes_;
    std::vector<float> weights_;
};

}  // namespace brickyard
