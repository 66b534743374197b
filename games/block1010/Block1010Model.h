#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BoardClears.h"
#include "framework/FigureFits.h"
#include "framework/GameModel.h"
#include "framework/Grid.h"
#include "framework/LastChance.h"
#include "framework/ModelSettings.h"
#include "games/block1010/Figures1010.h"
#include "games/block1010/GameState1010.h"
#include "platform/Coords.h"

namespace brickyard {

// The 1010 game as plain values: the board, the waiting figures, the score and the undo
// history, all held in the game's record (GameState1010), which stays in step with every
// operation, so what is stored is always the position after the last one. A placement,
// a booster and the last chance are each decided whole, with the random draws in the
// order the game makes them, and answered with a plan the screen plays.
//
// Moves (GameMove): `piece` is the waiting figure's slot and `cell` the board cell under
// the figure's first brick (the leftmost brick of its bottom row before the turn), the
// cell a drag brings that brick over. Booster targets use `cell` (the line boosters, the
// explosion) or `piece` (RemoveFigure); Undo takes no member.
class Block1010Model : public GameModel {
public:
    // Cells hold what the record stores: 0 for an empty cell, else the brick's colour,
    // colour 0 being stored as kStoredColorZero.
    using Board = Grid<std::int32_t>;
    static constexpr std::int32_t kStoredColorZero = -1;
    static constexpr std::int32_t kStartingBricks = 9;

    struct Settings {
        Coords size{10, 10};
        std::int32_t slots = 3;
        float coinProbability = 0.1f;
        // Colours are drawn from 0 to colors - 1.
        std::int32_t colors = 6;
        LastChance lastChance;

        // The rules as the window plays them: the board's authored values, the preset's
        // last chance.
        static Settings From(const ModelSettings& settings);
    };

    // One slot's figure; shape -1 once it has been placed or removed.
    struct Figure {
        std::int32_t shape = -1;
        float rotation = 0.0f;
        std::int32_t color = 0;

        bool Waiting() const { return shape >= 0; }
        friend bool operator==(const Figure&, const Figure&) = default;
    };

    // A placement played whole.
    struct TurnPlan {
        std::int32_t slot = -1;
        std::int32_t color = 0;
        // The cells the figure lands on, in brick order.
        std::vector<Coords> cells;
        bool coin = false;
        // The full columns' cells (left to right) and then the full rows' (bottom up),
        // each cell once, in the order they clear.
        std::vector<Coords> cleared;
        // A point per landed brick and per cleared cell.
        std::int32_t points = 0;
        // The new set, one figure per slot, when the placement used the last waiting one.
        std::vector<Figure> dealt;
        bool gameOver = false;
    };

    // A booster other than Undo, used on its target.
    struct BoosterPlan {
        BoosterType type = BoosterType::Undo;
        Coords cell = GameMove::kNoCell;
        std::int32_t slot = -1;
        // The bricks it removes, in the order the screen removes them.
        std::vector<Coords> cleared;
        std::vector<Figure> dealt;
        bool gameOver = false;
    };

    // How a game was started: resumed from the record or dealt anew.
    struct Start {
        bool resumed = false;
        // Why a stored game could not be resumed and is kept aside; empty when there was
        // none, or it was lost.
        std::string unresumable;
        // A resumed game whose every slot was used was owed its new set, dealt now.
        bool dealt = false;
        // A resumed board with no room for what waits is lost at once.
        bool gameOver = false;
    };

    struct LastChancePlan {
        std::vector<Coords> cleared;
        bool gameOver = false;
    };

    // The model plays on `record`, which it shares (with the progress store's cache,
    // when the window plays it); call StartGame before anything else.
    Block1010Model(std::shared_ptr<GameState1010> record, Settings settings);
    // Its neighbourhood looks at its own board.
    Block1010Model(const Block1010Model&) = delete;
    Block1010Model& operator=(const Block1010Model&) = delete;

    // The record resumed as the window resumes it, or else a new game dealt.
    Start StartGame();
    // A model on the record stored as `text`, started: a record that cannot be read, or
    // that holds a value no play could leave, gives way to a new game keeping its best
    // score, as the window's does (but nothing is kept aside: the model has no store).
    static std::unique_ptr<Block1010Model> FromStoredText(const std::string& text,
                                                          Settings settings);

    // The placement of the slot's figure with its first brick on `cell`; nullopt (and
    // nothing changed) when it does not fit there or the game is lost.
    std::optional<TurnPlan> Place(std::int32_t slot, Coords cell);
    // Steps back one undo point and resumes from it; nullopt when there is none.
    std::optional<Start> Undo();
    // Any booster but Undo; nullopt (nothing changed, nothing to spend) when it would act
    // on nothing there.
    std::optional<BoosterPlan> Boost(BoosterType type, const GameMove& target);
    // The last chance on the board as it is: the game plays on, its undo points dropped.
    LastChancePlan LastChanceOn(const LastChance& lastChance);

    // Sets the position as given (a board of the model's size, a figure per slot), with no
    // deal and no loss test, and writes it into the record: where a tool or a test starts
    // from a position of its own.
    void Put(const Board& board, const std::vector<Figure>& figures);

    const Board& board() const { return board_; }
    const std::vector<Figure>& figures() const { return figures_; }
    const Settings& settings() const { return settings_; }
    GameState1010& record() const { return *record_; }
    bool AnythingFits() const;
    bool AllUsed() const;
    // The cells a figure of the shape turned so covers, from its bounding box's
    // lower-left corner, in brick order.
    static const std::vector<Coords>& ShapeCells(std::int32_t shape, float rotation);
    static std::int32_t ColorOf(std::int32_t stored) {
        return stored == kStoredColorZero ? 0 : stored;
    }
    static std::int32_t StoredOf(std::int32_t color) {
        return color == 0 ? kStoredColorZero : color;
    }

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

    // The driver path of a slot's figure in the shown game.
    static std::string SlotPath(std::int32_t slot);

private:
    // Reads the record; false when it holds no game to resume.
    bool Resume(Start& start);
    void NewGame();
    void Deal(std::vector<Figure>* dealt);
    void SpawnStartingBricks();
    // Ends a move of the player's: a new set when every slot is used, the record written,
    // and the loss when nothing fits. True when lost.
    bool Settle(std::vector<Figure>& dealt);
    // The full columns' and rows' cells, each once.
    std::vector<Coords> FullLines() const;
    // Writes the board and figures into the record.
    void Save();
    std::optional<std::int32_t> WaitingSlot(std::int32_t slot) const;

    std::shared_ptr<GameState1010> record_;
    Settings settings_;
    Board board_;
    std::vector<Figure> figures_;
    BoardClears::Neighbours neighbours_;
};

}  // namespace brickyard
