#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BoardClears.h"
#include "framework/GameModel.h"
#include "framework/GameState.h"
#include "framework/Grid.h"
#include "framework/LastChance.h"
#include "framework/ModelSettings.h"
#include "games/number_lines/NumberLinesNeighbours.h"
#include "games/number_lines/NumberLinesTurn.h"

namespace brickyard {

// The number-lines game as values: the board (0 for an empty cell), the previews, the
// record with its score, best score, undo history and lost mark, and the rules. Every
// operation decides its whole outcome at once, with the random draws in the order the game
// makes them, and writes the record; the game's screen only plays what it is given.
//
// GameMove: `from` is the brick that moves and `cell` the empty cell it walks to; a board
// booster's target is `cell` (Undo takes none).
class NumberLinesModel : public GameModel {
public:
    using Board = Grid<std::int32_t>;
    using Plan = NumberLinesTurn::Plan;

    struct Settings {
        Coords size{9, 9};
        bool hexagonal = false;
        std::int32_t bricksToMerge = 4;
        std::int32_t nextBricksCount = 3;
        float coinProbability = 0.0f;
        brickyard::LastChance lastChance;
        std::vector<BoosterType> boosters;

        // The settings of one of the two games from its preset and board values.
        static Settings From(const std::string& gameId, const ModelSettings& settings);
    };

    struct Move {
        Coords from;
        Coords to;
        friend bool operator==(const Move&, const Move&) = default;
    };

    // What starting or resuming the game shows: the position, and the turn a stored empty
    // board is refilled with at once.
    struct Start {
        bool dealt = false;
        // Why a stored board that is not empty could not be resumed, to keep it aside
        // before the new game is stored over it; empty otherwise.
        std::string unresumable;
        std::optional<Plan> refill;
    };

    // A board booster or a last chance: the cells it clears, in the order the screen
    // removes them, and the turn that refills a board it emptied.
    struct Clear {
        std::vector<Coords> cells;
        std::optional<Plan> refill;
    };

    // Plays on `record` (shared with the progress store when the game shows it).
    NumberLinesModel(Settings settings, std::shared_ptr<GameState> record);

    // Resumes the record, or deals a new game when it is lost or holds no board of this
    // size. A full board resumed is lost. Writes the record only for a new or refilled
    // board, as the game stores it then.
    Start Begin();

    const Settings& Rules() const { return settings_; }
    const NumberLinesNeighbours& Neighbours() const { return rules_.neighbours; }
    const Board& Cells() const { return board_; }
    const std::vector<std::int32_t>& Previews() const { return previews_; }
    GameState& Record() const { return *record_; }
    bool IsFull() const;
    bool IsEmpty() const;

    // Every brick, in scan order, with each empty cell it can walk to.
    std::vector<Move> Moves() const;
    // The turn of a move, or none (and nothing changed) when it is no move of the position.
    std::optional<Plan> PlayMove(const Move& move);
    // A tap on an empty cell the selected brick cannot reach still leaves an undo point.
    void KeepUndoPoint() { record_->SaveGameState(); }
    // A board booster aimed at a cell; none when it would clear nothing (nothing spent).
    std::optional<Clear> Boost(BoosterType type, Coords target);
    // Steps back one undo point; none (nothing changed) when there is none. The board then
    // resumes as a stored one does.
    std::optional<Start> Undo();
    // The last chance applied to the board: the game goes on without its undo history.
    Clear ApplyLastChance(const brickyard::LastChance& lastChance);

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

    // What a plan scores and wins, and whether it leaves the game lost.
    TurnOutcome Outcome(const Plan& plan) const;
    // A turn that drops the previews onto the last empty cells loses the game. The game's
    // screen marks it as the loss is shown, when the turn has played; a tool at once.
    void MarkLostIfFull();

private:
    bool Resume(Start& start);
    void Deal();
    // The previews as stored: those missing or holding no number are dealt afresh.
    void TakePreviews(const std::vector<std::int32_t>& stored);
    // Writes a decided turn into the position and the record.
    void Apply(const Plan& plan);
    Plan Refill();
    // Clears the cells, and refills the board when they were its last bricks.
    Clear Cleared(std::vector<Coords> cells);
    void StoreBoard();
    BoardClears::Neighbours ClearNeighbours() const;

    Settings settings_;
    NumberLinesTurn::Rules rules_;
    std::shared_ptr<GameState> record_;
    Board board_;
    std::vector<std::int32_t> previews_;
};

}  // namespace brickyard
