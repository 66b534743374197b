#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/GameModel.h"
#include "framework/GameState.h"
#include "framework/LastChance.h"
#include "framework/ModelSettings.h"
#include "games/merged/MergedRules.h"
#include "platform/Coords.h"

namespace brickyard {

// The merged game as plain values: the board's numbers, the waiting group, the score, and
// the stored record they are kept in (the plain GameState, undo points included). A drop,
// a booster or the last chance is decided whole here, with the random draws in the order
// the game makes them, and given as a plan the screen plays.
//
// Moves (GameMove): `cell` is the cell of the group's first brick; `turn` is how many
// clockwise quarter turns (taps) the group took, 0 to 3, which puts a pair's second brick
// right of, below, left of or above the first. A single brick has only turn 0. Booster
// targets use `cell` (ClearBrick, ClearNumber, Explosion, the lines), `piece` 0 for
// RemoveFigure (the group), and nothing for Undo.
class MergedModel final : public GameModel {
public:
    using Board = MergedRules::Board;

    // The rules' numbers, as the game's template reads them from its authored values.
    struct Rules {
        Coords size{5, 5};
        std::int32_t bricksToMerge = 3;
        std::int32_t nextBrickMaxCount = 2;
        float coinProbability = 0.0f;
        brickyard::LastChance lastChance;

        static Rules From(const ModelSettings& settings);
    };

    // One brick of a merging group sliding to the merge cell: where it stood, then the
    // cells it steps through, the merge cell last.
    struct Slide {
        Coords from;
        std::vector<Coords> cells;
    };

    // One group pulled into its merge cell.
    struct Merge {
        Coords cell;
        std::vector<Slide> slides;
        // What the merge cell's brick becomes, which is also what the merge scores.
        std::int32_t number = 0;
        // Above the top number the brick blows up with its neighbours: the cells that
        // held a brick, the merge cell first. Empty otherwise.
        std::vector<Coords> blast;
        bool coin = false;
    };

    struct TurnPlan {
        // Where the group's bricks land, in group order.
        std::vector<Coords> cells;
        // Every merge in the order it happens: the dropped bricks, the smallest number
        // first, each examined once the merge before it has arrived, and each raised brick
        // again once its pop is over.
        std::vector<Merge> merges;
        // The group dealt after the turn.
        std::vector<std::int32_t> next;
        std::int32_t points = 0;
        std::int32_t coins = 0;
        bool gameOver = false;
        Board board;
    };

    // How a start went: a record resumed, or a new game (and why the record could not be
    // resumed, when it held one).
    struct Start {
        bool resumed = false;
        std::string unresumable;
        // What had to change in the stored group to play it (empty when nothing did).
        std::string groupProblems;
        // The game is lost as it starts (a stored board with no room for its group).
        bool lost = false;
    };

    // What a board booster, the group's removal, an undo or the last chance does.
    struct ClearPlan {
        // The cells whose bricks go, in the order the screen removes them.
        std::vector<Coords> cleared;
        // A blast's centre (its neighbours go a moment after it); none for other clears.
        std::optional<Coords> blastAt;
        // The new group, when the waiting one was thrown away.
        std::vector<std::int32_t> next;
        // An undo resumes the record it stepped back to: how that went.
        Start started;
        bool gameOver = false;
    };

    // Works on `record`, which it keeps as the game stores it; Begin() reads it.
    MergedModel(Rules rules, std::shared_ptr<GameState> record);

    // Resumes the record as the game does, or deals a new game (score 0, the best kept)
    // when it cannot: one lost, with no board, a board of the wrong size or no group.
    Start Begin();

    const Rules& rules() const { return rules_; }
    // The rules from the next turn on (a tool, or a test, may change the coin chance).
    void SetRules(const Rules& rules) { rules_ = rules; }
    const Board& board() const { return board_; }
    const std::vector<std::int32_t>& Next() const { return next_; }
    GameState& record() const { return *record_; }

    // Whether the waiting group fits the board somewhere, in some turn.
    bool Fits() const;
    // Where the group's bricks land for a move, in group order; none when it does not fit.
    std::optional<std::vector<Coords>> Cells(const GameMove& move) const;
    std::optional<TurnPlan> Turn(const GameMove& move);
    // A booster on a target; none when it finds nothing to act on there. Undo gives an
    // empty plan: the position to show is the model's own.
    std::optional<ClearPlan> Boost(BoosterType type, const GameMove& target);
    // The last chance offered, taken on the lost board; none when the game is not lost
    // or it would clear nothing.
    std::optional<ClearPlan> LastChance(const brickyard::LastChance& lastChance);

    // ---- GameModel ----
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

    // A board as the record stores it: column after column, 0 for an empty cell.
    static std::vector<std::int32_t> Flat(const Board& board);
    // The group's second brick relative to its first after `turn` clockwise quarter turns.
    static Coords PairStep(std::int32_t turn);
    // The waiting area as the headless driver names it.
    static constexpr const char* kGroupPath = "Canvas/Game/Merged/Board/NextBrick";

private:
    // Merges the group at a cell, if it is large enough, on the board and into the plan;
    // whether a raised brick is left there to be examined again.
    bool MergeAt(Coords cell, TurnPlan& plan);
    // A group as the game deals it: asked for `count` bricks (none: drawn), cut to one
    // where a pair fits nowhere.
    std::vector<std::int32_t> Deal(std::vector<std::int32_t> numbers) const;
    // Stores the board and the group in the record, and marks it lost when the group fits
    // nowhere; whether it is lost.
    bool Store();
    void NewGame();

    Rules rules_;
    std::shared_ptr<GameState> record_;
    Board board_;
    std::vector<std::int32_t> next_;
};

}  // namespace brickyard
