#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BoardClears.h"
#include "framework/GameModel.h"
#include "framework/GameState.h"
#include "framework/LastChance.h"
#include "framework/ModelSettings.h"
#include "games/get11/Get11Plan.h"
#include "games/get11/Get11Rules.h"
#include "platform/Coords.h"

namespace brickyard {

// The Get-11 game as plain values: the board of numbers and the game's record (score,
// best, undo points, lost mark), with every step decided whole here and handed out as a
// plan for the screen to play. The record may be the progress store's own (the shown game
// writes it when the step is decided) or one of the model's own (a tool).
//
// Moves use GameMove.cell only: the tapped cell. Booster targets use GameMove.cell too
// (none for Undo). New numbers and coins are drawn from the calling thread's Random in
// the order the shown game draws them: a merge's coin, then each new brick, rows bottom
// up and each left to right.
//
// A step that leaves no pair says so in its plan (gameOver) and leaves the lost mark to
// MarkLost(), which the shown game calls once the plan has played, so a game torn down
// while its last turn plays resumes on the board and is lost then. The GameModel
// operations mark it at once.
class Get11Model final : public GameModel {
public:
    using Board = Get11Rules::Board;

    // The rules' settings: the board's size and coin chance (the board's authored values)
    // and what the preset offers (its boosters and last chance).
    struct Settings {
        Coords size{5, 5};
        float coinProbability = 0.0f;
        brickyard::LastChance lastChance;
        std::vector<BoosterType> boosters;

        // Read as the game's template reads them; built-in values (logged) where they
        // cannot be used.
        static Settings From(const ModelSettings& settings);
    };

    Get11Model(Settings settings, std::shared_ptr<GameState> record);

    // The game a stored record gives, as the window opens it: the record resumed, or a
    // new game dealt when it is empty, lost, out of range or of another board's size.
    static std::unique_ptr<Get11Model> FromStored(const ModelSettings& settings,
                                                  const std::string& storedText);

    // ---- the shown game's steps ----
    // The record's board taken up (values below 1 are holes, which fall and refill); none
    // when the record cannot be resumed (lost, no board, another size).
    std::optional<Get11Plan> Resume();
    // A new game: score 0, every cell dealt, column after column.
    Get11Plan Deal();
    // The turn of tapping a cell; none when its brick has no equal neighbour.
    std::optional<Get11Plan> Tap(Coords cell);
    // A booster that clears cells, aimed at a cell; none when it clears nothing there.
    std::optional<Get11Plan> Clear(BoosterType type, Coords target);
    // The record stepped back one undo point and taken up again; none without one.
    std::optional<Get11Plan> Undo();
    // The last chance on the lost game; none when the game is not lost, when the loss
    // follows a last chance (one answers one loss) or when it would clear nothing.
    std::optional<Get11Plan> LastChance(const brickyard::LastChance& lastChance);
    // Marks the record lost.
    void MarkLost();

    const Board& board() const { return board_; }
    const GameState& Record() const { return *record_; }
    const Settings& settings() const { return settings_; }
    // Whether some brick has an equal neighbour.
    bool HasMerge() const;
    // Whether the board a record stores is one this game can take up.
    bool Fits(const std::vector<std::int32_t>& stored) const;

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

private:
    // A cell's edge neighbours on the board, in the board's order.
    struct EdgeNeighbours {
        Board shape;
        std::vector<Coords> operator()(Coords c) const {
            return BoardClears::SquareNeighbours(shape, c);
        }
    };

    bool HasPartner(Coords cell) const;
    // A new brick's number, from the board's highest number so far.
    static std::int32_t DrawNumber(std::int32_t highest);
    // The columns fall and every hole is filled; the plan's board and loss follow.
    void Settle(Get11Plan& plan);
    // The board into the record.
    void Commit();
    std::optional<TurnOutcome> Outcome(const std::optional<Get11Plan>& plan);

    Settings settings_;
    std::shared_ptr<GameState> record_;
    Board board_;
    // The same, called directly by a turn's searches and through a function by the
    // booster and last-chance clears.
    EdgeNeighbours edges_;
    Get11Rules::Neighbours neighbours_;
    // Set by a last chance, until the next step: a loss it leaves is final.
    bool lastChanceTaken_ = false;
};

}  // namespace brickyard
