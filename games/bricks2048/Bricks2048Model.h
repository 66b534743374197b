#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BoosterType.h"
#include "framework/GameModel.h"
#include "framework/Grid.h"
#include "framework/LastChance.h"
#include "framework/ModelSettings.h"
#include "games/bricks2048/Bricks2048Plan.h"
#include "games/bricks2048/GameState2048Bricks.h"
#include "platform/Coords.h"

namespace brickyard {

// The 2048-bricks game as plain values: the landed bricks, the falling brick's cell and
// number, the next number, the score and the undo history, with the rules as operations
// that give whole plans. The steady fall is the screen's, by its clock: it moves the brick
// a row with FallStep and steers it with SteerBy / SteerTo; once the brick can fall no
// further (or is dropped), Land decides everything up to the next falling brick.
//
// Moves (GameMove): `cell.x` is the column the falling brick is steered to along its row
// (through empty cells only) before it falls straight down and lands; the other members
// keep their defaults. Booster targets use `cell`, the tapped brick's cell.
//
// The stored record is the game's own GameState2048Bricks, which the model keeps in step
// with every operation (the undo history lives there); random draws come from the calling
// thread's Random in the order the game makes them.
class Bricks2048Model : public GameModel {
public:
    using Board = Grid<std::int32_t>;
    using Plan = Bricks2048Plan;

    struct Settings {
        Coords size{5, 7};
        float coinProbability = 0.1f;
        brickyard::LastChance lastChance;

        // The shipped rules: the board's authored size and coin chance, the preset's last
        // chance.
        static Settings From(const ModelSettings& settings);
    };

    // What starting the game did.
    struct Started {
        // A new game was dealt (its start boosters are the window's to give).
        bool dealt = false;
        // Why a stored game could not be resumed, when one was stored and it could not.
        std::optional<std::string> unresumable;
        // A resumed board that still hung, settled and merged, and that board as it hung;
        // empty otherwise.
        std::optional<Plan> settle;
        Board hanging;
    };

    Bricks2048Model(Settings settings, std::shared_ptr<GameState2048Bricks> record);

    // Starts as the window starts: the falling brick at the spawn cell, the undo history
    // emptied, the stored game resumed, else a new one dealt with score 0 and the best kept.
    Started StartGame();

    // ---- the position ----
    std::int32_t Score() const override;
    std::int32_t TopScore() const override;
    bool IsGameOver() const override;
    const Board& GetBoard() const { return board_; }
    bool HasFallingBrick() const { return falling_.has_value(); }
    Coords FallingCell() const { return fallingCell_; }
    std::int32_t FallingNumber() const { return falling_.value_or(0); }
    std::int32_t NextNumber() const { return next_; }
    Coords SpawnCell() const;
    const Settings& GetSettings() const { return settings_; }
    const GameState2048Bricks& Record() const { return *record_; }

    // ---- the fall, before the turn ----
    // One row down when the cell below is empty, recorded; false when the brick lands.
    bool FallStep();
    // A step sideways (the arrow keys) or to a tapped column; false when the way is
    // blocked, the column is off the board or there is no falling brick. A step is
    // recorded with the next fall step, as the game stores it then.
    bool SteerBy(std::int32_t delta);
    bool SteerTo(std::int32_t column);

    // ---- the turn and what acts on the board ----
    // The falling brick steered to the column, falling straight down and landing, the
    // merges and falls it sets off, and the next brick or the loss; none when the column
    // cannot be reached.
    std::optional<Plan> Land(std::int32_t column);
    // A booster on the cell (Undo takes none); none when it finds nothing to act on. On a
    // lost game only Undo acts: it steps back the landing that lost.
    std::optional<Plan> Boost(BoosterType type, Coords target);
    // A last chance on the lost board (the window's offer, or the preset's); none when
    // the game is not lost. It may clear nothing, and the game is then lost again.
    std::optional<Plan> LastChance(const brickyard::LastChance& offer);
    // The cells the last chance clears now.
    std::vector<Coords> LastChanceCells(const brickyard::LastChance& offer) const;

    // ---- GameModel ----
    std::vector<GameMove> LegalMoves() const override;
    std::optional<TurnOutcome> Play(const GameMove& move) override;
    std::vector<GameMove> BoosterTargets(BoosterType type) const override;
    std::optional<TurnOutcome> UseBooster(BoosterType type, const GameMove& target) override;
    std::optional<TurnOutcome> TakeLastChance() override;
    std::string ToStoredText() const override;
    std::vector<Json> DriverCommands(const GameMove& move) const override;

    // The record read from its stored text as the window reads it (a text that cannot be
    // read, or a record holding what no play leaves, gives a fresh one keeping the best).
    static std::shared_ptr<GameState2048Bricks> ReadRecord(const std::string& text, Coords size);

private:
    // Why the record cannot be resumed, or nothing; `resumable` false for a record with
    // nothing to resume (none stored, or lost), which is no fault.
    std::optional<std::string> ResumeProblem(bool& resumable) const;
    void Resume();
    void Deal();
    // The merge passes from the cells on, each followed by its falls, until one merges
    // nothing.
    void Chain(Plan& plan, std::vector<Coords> cells);
    // Clears the cells and lets what hangs fall and merge.
    void ClearAndSettle(Plan& plan, std::vector<Coords> cells, Plan::Clear clear);
    // The next falling brick at the spawn cell, or the game lost there.
    void EndTurn(Plan& plan);
    void AddPoints(Plan& plan, std::int32_t number);
    // Writes the board, the falling brick and the next number into the record.
    void WriteRecord();
    void ReadPosition();
    Plan NewPlan() const;

    Settings settings_;
    std::shared_ptr<GameState2048Bricks> record_;
    Board board_;
    Coords fallingCell_;
    std::optional<std::int32_t> falling_;
    std::int32_t next_ = 0;
};

}  // namespace brickyard
